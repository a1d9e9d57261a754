#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The process's own notification center: observers register a callback for
// a notification name and a posting object (null for any); a post calls
// every matching registration in the order they were made.
class LocalNotificationCenter {
 public:
  // The center, the observer (as registered), the notification's name, the
  // object that posted it and the poster's extra information.
  using Callback = void (*)(LocalNotificationCenter* center, const void* observer,
                            const std::string& name, const void* object, const void* userInfo);

  static LocalNotificationCenter& Get();

  // Registering the same observer, callback, name and object again changes
  // nothing.
  void AddObserver(const void* observer, Callback callback, const std::string& name,
                   const void* object);
  // Removes the observer's registrations for that name and object.
  void RemoveObserver(const void* observer, const std::string& name, const void* object);
  // Observers may add or remove registrations while being called; one
  // removed during a post is not called afterwards.
  void Post(const std::string& name, const void* object, const void* userInfo = nullptr);

  size_t RegistrationCount() const { return registrations_.size(); }

 private:
  struct Registration {
    uint64_t id;
    const void* observer;
    Callback callback;
    std::string name;
    const void* object;
  };
  std::vector<Registration> registrations_;
  uint64_t nextId_ = 1;
};
