// A text file of named variables bound to fields in memory: loading fills the
// fields, saving writes them all.
#pragma once

#include "engine/framework/Array.h"
#include "engine/framework/String.h"

enum ConfigVarType { CV_INT = 0, CV_FLOAT = 1 };

struct ConfigVar {
  void Set(const char* name, void* field, int type, const char* comment);

  int m_nType = CV_INT;
  void* m_pField = nullptr;
  String m_strName;
  String m_strComment;
};

class ConfigFile {
 public:
  ConfigFile();
  virtual ~ConfigFile();
  ConfigFile(const ConfigFile&) = delete;
  ConfigFile& operator=(const ConfigFile&) = delete;

  virtual void RegisterVariables() {}

  void AddVariable(const char* name, void* field, int type, const char* comment);
  // Reads the file into the fields. A missing or damaged file changes only
  // what could be read. False when the file could not be opened or had no count.
  bool Load();
  // Replaces the file with all variables (through a temporary file). False,
  // with the old file untouched, when it could not be written.
  bool Save();

  Array<ConfigVar> m_vars;
  String m_strPath;
};
