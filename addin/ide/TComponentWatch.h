#pragma once
// Hears when components of the IDE that the add-in holds on to are freed (the IDE's main window
// may go before the add-in does), so that the holder forgets them instead of touching them later.
#include <functional>
#include <utility>
#include <vector>

#include "vcl/Classes.h"

namespace qrv {

class TComponentWatch : public vcl::TComponent {
 public:
  TComponentWatch() = default;
  ~TComponentWatch() override {
    for (auto& [component, onFree] : watched_) component->RemoveFreeNotification(this);
  }

  // onFree runs when component goes; nothing for nullptr.
  void Watch(vcl::TComponent* component, std::function<void()> onFree) {
    if (!component) return;
    component->FreeNotification(this);
    watched_.emplace_back(component, std::move(onFree));
  }

 protected:
  void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override {
    vcl::TComponent::Notification(AComponent, Operation);
    if (Operation != vcl::opRemove) return;
    for (auto it = watched_.begin(); it != watched_.end();) {
      if (it->first != AComponent) {
        ++it;
        continue;
      }
      std::function<void()> onFree = std::move(it->second);
      it = watched_.erase(it);
      onFree();
    }
  }

 private:
  std::vector<std::pair<vcl::TComponent*, std::function<void()>>> watched_;
};

}  // namespace qrv
