// Fills the placeholders of a line from a text table with values the code
// gives. Table lines are data, so they are never handed to printf: "%d",
// "%i" and "%s" each take the next value (as its text), "%%" is a percent
// sign, and any other '%' or a placeholder with no value left stays as written.
#pragma once

#include "engine/framework/String.h"

struct TableValue {
  TableValue(int n);
  TableValue(const char* s);
  String text;
};

String FillTableLine(const char* line, const TableValue* values, int count);
