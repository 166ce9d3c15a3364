#include "os2/gpi/colours.h"

namespace os2::gpi {
namespace {

constexpr QRgb kColourTable[16] = {
    0xFFFFFFFF,  // CLR_BACKGROUND: white, the window background
    0xFF0000FF,  // CLR_BLUE
    0xFFFF0000,  // CLR_RED
    0xFFFF00FF,  // CLR_PINK
    0xFF00FF00,  // CLR_GREEN
    0xFF00FFFF,  // CLR_CYAN
    0xFFFFFF00,  // CLR_YELLOW
    0xFF000000,  // CLR_NEUTRAL: black on a display
    0xFF808080,  // CLR_DARKGRAY
    0xFF000080,  // CLR_DARKBLUE
    0xFF800000,  // CLR_DARKRED
    0xFF800080,  // CLR_DARKPINK
    0xFF008000,  // CLR_DARKGREEN
    0xFF008080,  // CLR_DARKCYAN
    0xFF808000,  // CLR_BROWN
    0xFFCCCCCC,  // CLR_PALEGRAY
};

// The window system's colours (SYSCLR_* values, -50 ... -10) in the default
// scheme: panels pale grey, windows white, texts black, titles dark blue.
std::optional<QRgb> SystemColour(LONG colour) {
  switch (colour) {
    case -10: return 0xFF000080;  // help highlight
    case -11: return 0xFF000000;  // help text
    case -12: return 0xFFFFFFFF;  // help background
    case -13: return 0xFFCCCCCC;  // application workspace
    case -14: return 0xFFCCCCCC;  // inactive border
    case -15: return 0xFFCCCCCC;  // active border
    case -16: return 0xFFFFFFFF;  // title text
    case -17: return 0xFF000000;  // window text
    case -18: return 0xFF000000;  // menu text
    case -19: return 0xFF000000;  // window frame
    case -20: return 0xFFFFFFFF;  // window
    case -21: return 0xFFCCCCCC;  // menu
    case -22: return 0xFFCCCCCC;  // inactive title
    case -23: return 0xFF000080;  // active title
    case -24: return 0xFFCCCCCC;  // background
    case -25: return 0xFFCCCCCC;  // scroll bar
    case -26: return 0xFF000080;  // static text of windows
    case -27: return 0xFF000000;  // output text
    case -28: return 0xFFFFFFFF;  // active title text
    case -29: return 0xFF808080;  // inactive title text
    case -30: return 0xFF000080;  // active title text background
    case -31: return 0xFFCCCCCC;  // inactive title text background
    case -32: return 0xFF808080;  // highlight background
    case -33: return 0xFFFFFFFF;  // highlight foreground
    case -34: return 0xFFCCCCCC;  // dialog background
    case -35: return 0xFF000000;  // icon text
    case -36: return 0xFF808080;  // shadow
    case -37: return 0xFFCCCCCC;  // title bottom
    case -38: return 0xFF000000;  // default button
    case -39: return 0xFF808080;  // button dark
    case -40: return 0xFFCCCCCC;  // button middle
    case -41: return 0xFFFFFFFF;  // button light
    case -42: return 0xFFCCCCCC;  // field background
    case -43: return 0xFFCCCCCC;  // page background
    case -44: return 0xFF808080;  // highlighted menu background
    case -45: return 0xFFFFFFFF;  // highlighted menu text
    case -46: return 0xFF808080;  // disabled menu text
    case -47: return 0xFFFFFFFF;  // entry field
    case -48: return 0xFF808080;  // shadow text
    case -49: return 0xFFFFFFFF;  // highlighted shadow foreground
    case -50: return 0xFF808080;  // highlighted shadow background
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<QColor> ColourOf(LONG colour) {
  if (colour >= CLR_BACKGROUND && colour <= CLR_PALEGRAY) {
    return QColor::fromRgb(kColourTable[colour]);
  }
  if (colour == CLR_WHITE || colour == CLR_TRUE) {
    return QColor::fromRgb(0xFFFFFFFF);
  }
  if (colour == CLR_BLACK || colour == CLR_FALSE) {
    return QColor::fromRgb(0xFF000000);
  }
  if (std::optional<QRgb> system = SystemColour(colour)) {
    return QColor::fromRgb(*system);
  }
  return std::nullopt;
}

QColor ForegroundColour(LONG colour) {
  if (colour == CLR_DEFAULT) {
    colour = CLR_NEUTRAL;
  }
  return ColourOf(colour).value_or(QColor::fromRgb(kColourTable[CLR_NEUTRAL]));
}

QColor BackgroundColour(LONG colour) {
  if (colour == CLR_DEFAULT) {
    colour = CLR_BACKGROUND;
  }
  return ColourOf(colour).value_or(QColor::fromRgb(kColourTable[CLR_BACKGROUND]));
}

}  // namespace os2::gpi
