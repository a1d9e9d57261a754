#pragma once

#include <cstdint>
#include <string>

#include "framework/HTTPSocket.h"

// The update check's one request: fetches the update file and tells the
// player what came of it when the check was asked for.
class VersionSocket : public HTTPSocket {
 public:
  static constexpr int kTimeoutSeconds = 120;

  VersionSocket();

  void DoCheck(bool withFeedback);
  // Whether the machine is on a network at all; the host is not asked.
  bool CanConnectTo(const std::string& host);

  // The text an error code is explained with.
  static std::string ErrorExplanation(int32_t code);

 private:
  void Event_Error(int32_t code);
  void Event_PageReceived(const std::string& url, int32_t httpStatus,
                          const InternetHeaders& headers, const std::string& content);

  bool bWithFeedback = false;
  bool bInProgress = false;
  // When the running request started; it becomes the last check once an
  // update file has been received.
  double requestStarted_ = 0;
};
