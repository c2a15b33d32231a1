#pragma once
// Reference-counted interfaces in the manner of the automation layer: every interface derives from
// IUnknown, is asked for another interface by its identifier, and frees its object with the last
// Release. ComPtr holds one reference.

#include <cstdint>
#include <utility>

#include "ssapi/Guid.h"

namespace ssapi {

using HRESULT = std::uint32_t;
using ULONG = std::uint32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = 0x80004002u;
inline constexpr HRESULT E_POINTER = 0x80004003u;
inline constexpr HRESULT E_FAIL = 0x80004005u;
inline constexpr HRESULT E_UNEXPECTED = 0x8000FFFFu;
inline constexpr HRESULT E_OUTOFMEMORY = 0x8007000Eu;
inline constexpr HRESULT E_INVALIDARG = 0x80070057u;
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = 0x80040111u;
inline constexpr HRESULT CLASS_E_NOAGGREGATION = 0x80040110u;
inline constexpr HRESULT REGDB_E_CLASSNOTREG = 0x80040154u;
inline constexpr HRESULT CO_E_CLASSSTRING = 0x800401F3u;
inline constexpr HRESULT CO_E_ERRORINDLL = 0x800401F9u;
inline constexpr HRESULT SELFREG_E_CLASS = 0x80040201u;
inline constexpr HRESULT DISP_E_OVERFLOW = 0x8002000Au;

constexpr bool SUCCEEDED(HRESULT hr) { return (hr & 0x80000000u) == 0; }
constexpr bool FAILED(HRESULT hr) { return (hr & 0x80000000u) != 0; }
// The result code of a Windows error code (0x8007xxxx).
constexpr HRESULT HRESULT_FROM_WIN32(std::uint32_t code) {
  return code == 0 ? S_OK : ((code & 0xFFFFu) | 0x80070000u);
}

class IUnknown {
 public:
  static constexpr TGUID IID{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

  // S_OK and one reference in *object, or E_NOINTERFACE and nullptr.
  virtual HRESULT QueryInterface(const TGUID& iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;  // objects go through Release
};

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a new reference on p.
  explicit ComPtr(T* p) : ptr_(p) {
    if (ptr_) ptr_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.ptr_) {}
  ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  template <class U>
  ComPtr(const ComPtr<U>& other) : ComPtr(static_cast<T*>(other.get())) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(ptr_, other.ptr_);
    return *this;
  }
  ~ComPtr() {
    if (ptr_) ptr_->Release();
  }

  // Adopts a reference the caller already owns (as QueryInterface hands out).
  static ComPtr Attach(T* p) {
    ComPtr result;
    result.ptr_ = p;
    return result;
  }
  T* Detach() { return std::exchange(ptr_, nullptr); }

  T* get() const { return ptr_; }
  T* operator->() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }
  void reset() { ComPtr().swap(*this); }
  void swap(ComPtr& other) noexcept { std::swap(ptr_, other.ptr_); }

  // Another interface of the same object, or an empty pointer when it has none.
  template <class U>
  ComPtr<U> As() const {
    void* object = nullptr;
    if (!ptr_ || FAILED(ptr_->QueryInterface(U::IID, &object))) return {};
    return ComPtr<U>::Attach(static_cast<U*>(object));
  }

  friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.ptr_ == b.ptr_; }
  friend bool operator==(const ComPtr& a, std::nullptr_t) { return a.ptr_ == nullptr; }

 private:
  T* ptr_ = nullptr;
};

}  // namespace ssapi
