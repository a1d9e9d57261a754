/*
 * Turns a Qt key press into the one-character string the program uses for a key, and converts such
 * strings to and from their Unicode code. Named keys map to fixed control codes; other keys take
 * the first character typed.
 */
#include "framework/Keys.h"

#include <QList>
#include <QString>
#include <Qt>

std::optional<std::string> TranslateKey(int qtKey, bool keypad, const std::string& typedText) {
  auto chr = [](int c) { return std::optional<std::string>(std::string(1, static_cast<char>(c))); };
  switch (qtKey) {
    case Qt::Key_Home:
      return chr(1);
    case Qt::Key_Enter:
      return chr(3);
    case Qt::Key_End:
      return chr(4);
    case Qt::Key_Help:
      return chr(5);
    case Qt::Key_Backspace:
      return chr(8);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:  // Shift+Tab
      return chr(9);
    case Qt::Key_PageUp:
      return chr(11);
    case Qt::Key_PageDown:
      return chr(12);
    case Qt::Key_Return:
      // Return on the keypad gives the same code as Enter, 3; the main Return gives 13.
      return chr(keypad ? 3 : 13);
    case Qt::Key_Escape:
      return chr(27);
    case Qt::Key_Left:
      return chr(28);
    case Qt::Key_Right:
      return chr(29);
    case Qt::Key_Up:
      return chr(30);
    case Qt::Key_Down:
      return chr(31);
    case Qt::Key_Space:
      return chr(32);
    case Qt::Key_Delete:
      return chr(127);
    default:
      break;
  }
  QString text = QString::fromStdString(typedText);
  if (text.isEmpty()) return std::nullopt;
  // Control characters from Ctrl-chords are not typed text.
  char32_t first = text.toUcs4().value(0);
  if (first < 32 || first == 127) return std::nullopt;
  // Only the first character is kept, so typed text "ab" yields "a".
  return QString::fromUcs4(&first, 1).toStdString();
}

int KeyCode(const std::string& keyText) {
  if (keyText.empty()) return 0;
  QString text = QString::fromStdString(keyText);
  auto ucs = text.toUcs4();
  // For "é" the code is 233, its Unicode value rather than a UTF-8 byte.
  return ucs.isEmpty() ? 0 : static_cast<int>(ucs[0]);
}

std::string KeyTextFromCode(int code) {
  // Zero or below gives empty text, the inverse of KeyCode's 0 for empty text.
  if (code <= 0) return {};
  char32_t c = static_cast<char32_t>(code);
  return QString::fromUcs4(&c, 1).toStdString();
}
