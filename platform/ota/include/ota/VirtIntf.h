#pragma once
// The root of the tool interface: a reference-counted object with a version. Every interface the
// IDE hands out and every object an add-in hands to the IDE derives from TInterface. An object
// starts with one reference, held by whoever made it; Release frees it when the last one goes.

#include <atomic>
#include <utility>

namespace ota {

// Version of the tool interface this header describes.
inline constexpr int ToolInterfaceVersion = 3;

class TInterface {
 public:
  TInterface() = default;
  TInterface(const TInterface&) = delete;
  TInterface& operator=(const TInterface&) = delete;
  virtual ~TInterface() = default;

  virtual int AddRef() { return ++refCount_; }
  // Frees the object when the last reference goes; the result is the remaining count.
  virtual int Release() {
    int left = --refCount_;
    if (left == 0) delete this;
    return left;
  }
  virtual int GetVersion() { return ToolInterfaceVersion; }

 private:
  std::atomic<int> refCount_{1};
};

// Holds one reference to an interface and releases it when it goes. Interfaces returned by the
// IDE's Get... calls come with a reference for the caller: adopt them.
template <class T>
class TIRef {
 public:
  TIRef() = default;
  explicit TIRef(T* adopted) : ptr_(adopted) {}
  TIRef(const TIRef& other) : ptr_(other.ptr_) {
    if (ptr_) ptr_->AddRef();
  }
  TIRef(TIRef&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  TIRef& operator=(TIRef other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~TIRef() {
    if (ptr_) ptr_->Release();
  }

  // Takes a new reference on an interface held elsewhere.
  static TIRef Share(T* p) {
    if (p) p->AddRef();
    return TIRef(p);
  }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  // Gives the reference up to the caller.
  T* Detach() { return std::exchange(ptr_, nullptr); }

 private:
  T* ptr_ = nullptr;
};

}  // namespace ota
