/*
 * One process-wide list of registrations is kept in the order they were made. A post first copies
 * the matching ones, then calls each copy whose id is still listed, so callbacks may add or remove
 * registrations while a post runs.
 */
#include "platform/LocalNotificationCenter.h"

#include <algorithm>

LocalNotificationCenter& LocalNotificationCenter::Get() {
  static LocalNotificationCenter center;
  return center;
}

void LocalNotificationCenter::AddObserver(const void* observer, Callback callback,
                                          const std::string& name, const void* object) {
  // A null callback is never stored, so Post never calls through null.
  if (!callback) return;
  for (const auto& r : registrations_) {
    if (r.observer == observer && r.callback == callback && r.name == name && r.object == object) {
      return;
    }
  }
  // Ids start at 1 and are never reused: a registration removed and added again during a post gets
  // a new id, and that post skips it.
  registrations_.push_back({nextId_++, observer, callback, name, object});
}

void LocalNotificationCenter::RemoveObserver(const void* observer, const std::string& name,
                                             const void* object) {
  std::erase_if(registrations_, [&](const Registration& r) {
    return r.observer == observer && r.name == name && r.object == object;
  });
}

void LocalNotificationCenter::Post(const std::string& name, const void* object,
                                   const void* userInfo) {
  std::vector<Registration> due;
  for (const auto& r : registrations_) {
    if (r.name == name && (r.object == nullptr || r.object == object)) due.push_back(r);
  }
  for (const auto& r : due) {
    bool stillThere = std::any_of(registrations_.begin(), registrations_.end(),
                                  [&](const Registration& x) { return x.id == r.id; });
    if (stillThere) r.callback(this, r.observer, name, object, userInfo);
  }
}
