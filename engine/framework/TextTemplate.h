// Lines of the game's text tables that hold numbers or names ("%d lives for
// $%d", "%s, level %d") are filled here, never handed to printf: %d takes the
// next number, %s the next text, %% is one %. A placeholder that does not
// match the next value, one past the last value, and any other % sequence are
// written as they stand, so a stray % in a table prints as text.
#pragma once

#include <initializer_list>

#include "engine/framework/String.h"

struct TemplateValue {
  TemplateValue(int n) : isText(false), number(n), text(nullptr) {}  // NOLINT: values are written inline
  TemplateValue(const char* s) : isText(true), number(0), text(s ? s : "") {}  // NOLINT
  bool isText;
  int number;
  const char* text;
};

String FillTemplate(const char* line, std::initializer_list<TemplateValue> values);
