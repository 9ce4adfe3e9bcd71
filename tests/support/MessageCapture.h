// Records message boxes instead of showing them, for the lifetime of the
// object, and answers each at once.
#pragma once

#include <string>
#include <vector>

#include "platform/MessageBox.h"

class MessageCapture {
 public:
  struct Box {
    std::string text;
    std::string caption;
    unsigned flags = 0;
    HWND owner = nullptr;
  };

  explicit MessageCapture(int answer = IDOK);
  ~MessageCapture();
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  const std::vector<Box>& Boxes() const { return m_boxes; }
  size_t Count() const { return m_boxes.size(); }
  void Clear() { m_boxes.clear(); }

 private:
  static int Handler(HWND owner, const char* text, const char* caption, unsigned flags);

  std::vector<Box> m_boxes;
  int m_answer;
  MessageBoxHandler m_previous;
  MessageCapture* m_outer;
};
