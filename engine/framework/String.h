// The game's string: an exact-size heap copy of the text and its length.
// Every change allocates a new block, so no capacity is kept. The object is
// a pointer and a length, so Array<T> may move it bytewise.
#pragma once

#include <cstdio>

class String {
 public:
  String();
  String(const char* text);  // NOLINT: implicit like the text it copies
  String(const String& other);
  ~String();

  String& operator=(const char* text);
  String& operator=(const String& other);

  void Free();
  // Frees the old block and allocates len + 1 bytes for the caller to fill.
  char* Alloc(int len);

  const char* c_str() const { return m_pText; }
  operator const char*() const { return m_pText; }  // NOLINT
  int GetLength() const { return m_nLength; }
  bool IsEmpty() const { return m_nLength == 0; }

  int Equals(const char* text) const;
  int Equals(const String& other) const;
  int Find(const char* sub) const;

  void Concat(int len1, const char* text1, int len2, const char* text2);
  String& operator+=(const char* text);

  void Truncate(int n);
  void DropLast(int n);
  int CutAt(const char* sub);
  void CutAtLast(char c);
  int ReplaceFirst(const char* what, const char* with);
  int ReplaceAll(const char* what, const char* with);

  void ReadLine(FILE* f);
  void ReadFromFile(FILE* f);

  const char* GetExtensionPtr() const;
  String GetExtension() const;
  void ReplaceExtension(const char* ext);
  void StripToFolder();
  String GetFolder() const;
  String GetFileNameWithoutExtension() const;

  char* m_pText;
  int m_nLength;

 private:
  void Assign(const char* text, int len);
};

String operator+(const String& a, const String& b);
String operator+(const String& a, const char* b);
String operator+(const char* a, const String& b);

int SafeStrLen(const char* text);
String GetFileExtension(const char* path);
