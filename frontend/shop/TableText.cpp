/*
 * Builds a text by copying a table line and putting values in place of its placeholders; numbers
 * become text on construction, so filling only joins strings.
 */
#include "frontend/shop/TableText.h"

#include <cstdio>
#include <string>

TableValue::TableValue(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", n);
  text = buf;
}

TableValue::TableValue(const char* s) : text(s ? s : "") {}

String FillTableLine(const char* line, const TableValue* values, int count) {
  if (!line) return String("");
  std::string out;
  int next = 0;
  for (const char* p = line; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    // After a final '%' this reads the terminator, so the sign is copied.
    const char c = p[1];
    if (c == '%') {
      out += '%';
      ++p;
    } else if ((c == 'd' || c == 'i' || c == 's') && next < count) {
      out += values[next++].text.c_str();
      ++p;
    } else {
      out += '%';
    }
  }
  return String(out.c_str());
}
