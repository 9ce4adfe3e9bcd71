/*
 * Copies the line in one pass, consuming values strictly in order.
 */
#include "engine/framework/TextTemplate.h"

#include <string>

String FillTemplate(const char* line, std::initializer_list<TemplateValue> values) {
  if (!line) return String();
  std::string out;
  const TemplateValue* next = values.begin();
  for (const char* p = line; *p; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    const char kind = p[1];
    if (kind == '%') {
      out += '%';
      ++p;
    } else if (kind == 'd' && next != values.end() && !next->isText) {
      out += std::to_string(next->number);
      ++next;
      ++p;
    } else if (kind == 's' && next != values.end() && next->isText) {
      out += next->text;
      ++next;
      ++p;
    } else {
      // The value is not consumed: "%s %d" with only 3 gives "%s 3". A % ending the line also
      // lands here.
      out += '%';
    }
  }
  return String(out.c_str());
}
