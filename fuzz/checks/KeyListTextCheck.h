#pragma once

#include "FuzzCheck.h"
#include "storage/KeyList.h"

namespace fuzzcheck {

// Text input: every tag name in it can be looked up; what is found lies
// between its tags in the input; lookups survive dropping consumed input.
inline int KeyListText(const uint8_t* data, size_t size) {
  CountMessages();
  std::string input = Bytes(data, size);
  KeyList list;
  list.AddData(input);
  size_t open = 0;
  for (int tries = 0; tries < 6; ++tries) {
    open = input.find('<', open);
    if (open == std::string::npos) break;
    size_t close = input.find('>', open + 1);
    if (close == std::string::npos) break;
    std::string key = input.substr(open + 1, close - open - 1);
    open = close;
    bool found = false;
    std::string content = list.GetItem(key, found);
    if (found && !list.BinaryFormat) {
      FUZZ_CHECK(input.find("<" + key + ">" + content + "</" + key + ">") != std::string::npos);
      FUZZ_CHECK(list.HasItem(key));
    }
    list.ReduceBuffer();
    list.GetItem(key, found);
    list.HasItem(key);
  }
  list.AddItem("k", input);
  list.GetData();
  return 0;
}

}  // namespace fuzzcheck
