#pragma once

#include <functional>
#include <utility>

#include "framework/Picture.h"

// A picture of the board that is made only when something reads it. Most
// frames are composed straight into the canvas and never need it; the
// board marks it out of date then, and the next read renders it anew from
// the board's state. Reads and writes look like those of a PicturePtr.
class BoardPicture {
 public:
  explicit BoardPicture(std::function<void()> render) : render_(std::move(render)) {}
  BoardPicture(const BoardPicture&) = delete;
  BoardPicture& operator=(const BoardPicture&) = delete;

  BoardPicture& operator=(PicturePtr picture) {
    picture_ = std::move(picture);
    stale_ = false;
    return *this;
  }

  // Reading renders the picture first when it is out of date.
  const PicturePtr& Get() const {
    if (stale_) {
      stale_ = false;
      render_();
    }
    return picture_;
  }
  Picture* get() const { return Get().get(); }
  Picture* operator->() const { return get(); }
  Picture& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator const PicturePtr&() const { return Get(); }
  friend bool operator==(const BoardPicture& a, const PicturePtr& b) { return a.Get() == b; }

  // For the board itself: the picture as it stands, rendered or not.
  const PicturePtr& Held() const { return picture_; }
  bool Stale() const { return stale_; }
  void MarkStale() { stale_ = true; }

 private:
  PicturePtr picture_;
  mutable bool stale_ = false;
  std::function<void()> render_;
};
