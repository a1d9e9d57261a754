// A program that uses the keyed list and nothing else of the stored data,
// as the keyed-list fuzz programs do. Linking it must not bring in the
// preferences, highscore or window-bounds code.

#include "storage/KeyList.h"

int main() {
  KeyList list;
  list.BinaryFormat = true;
  list.AddItem("n", 12.5);
  KeyList read;
  read.AddData(list.GetData());
  return read.GetItem("n") == "12.5" ? 0 : 1;
}
