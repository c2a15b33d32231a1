#pragma once
// Reference counting for the server's objects, and the count of live objects that tells the
// client when the library may be unloaded.

#include <atomic>

#include "ssapi/Unknown.h"

namespace ssserver {

// Objects of this library alive now, and outstanding LockServer calls.
std::atomic<long>& LiveObjects();

class TRefCounted {
 protected:
  TRefCounted() { ++LiveObjects(); }
  virtual ~TRefCounted() { --LiveObjects(); }
  ssapi::ULONG DoAddRef() { return ++refs_; }
  ssapi::ULONG DoRelease() {
    ssapi::ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<ssapi::ULONG> refs_{0};
};

// Hands out `self` when iid is one of the identifiers listed.
template <class Interface, class... Ids>
ssapi::HRESULT Answer(Interface* self, const ssapi::TGUID& iid, void** object, const Ids&... ids) {
  if (!object) return ssapi::E_POINTER;
  if (((iid == ids) || ...)) {
    self->AddRef();
    *object = self;
    return ssapi::S_OK;
  }
  *object = nullptr;
  return ssapi::E_NOINTERFACE;
}

}  // namespace ssserver

#define SSSERVER_REFCOUNT                               \
  ssapi::ULONG AddRef() override { return DoAddRef(); } \
  ssapi::ULONG Release() override { return DoRelease(); }
