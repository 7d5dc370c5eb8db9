// UTF-8 text gathered into a caller's buffer of a given size.
#ifndef TEXTWIN_VIDEO_BOUNDED_TEXT_H
#define TEXTWIN_VIDEO_BOUNDED_TEXT_H

#include <cstddef>
#include <cstring>
#include <string>

namespace textwin::detail {

// Appends text whole while it fits before the NUL; after the first piece
// that does not, nothing more, so the buffer holds a prefix of the text.
class BoundedText {
  public:
    BoundedText(char *buffer, size_t size) : buffer_(buffer), size_(size) {}

    void append(const std::string &text) {
        full_ = full_ || stored_ + text.size() >= size_;
        if (!full_) {
            std::memcpy(buffer_ + stored_, text.data(), text.size());
            stored_ += text.size();
        }
        needed_ += text.size();
    }

    // Ends the text with NUL when there is room for one; the length needed.
    size_t finish() {
        if (size_ > 0) {
            buffer_[stored_] = '\0';
        }
        return needed_;
    }

  private:
    char *buffer_;
    size_t size_;
    size_t stored_ = 0;
    size_t needed_ = 0;
    bool full_ = false;
};

} // namespace textwin::detail

#endif
