/*
 * Asks the X server directly for the size in pels of the primary monitor. XPrimaryScreenSize
 * connects, finds its screen, and goes on to the RandR monitor list only if ResourcesLeaveDpiAlone
 * accepts the server's resources. Every failure returns false with both sizes 0, and the smart
 * pointers free replies and connection on each way out. Without KELVOR_HAVE_XCB the answer is
 * always false.
 */
#include "os2/vio/x_screen_size.h"

#ifdef KELVOR_HAVE_XCB
#include <xcb/randr.h>
#include <xcb/xcb.h>
#include <xcb/xproto.h>
#endif

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace os2::vio {

// True when no line sets Xft.dpi or each one that does says 96. The value is compared as text, so
// "96.0" counts as a change.
bool ResourcesLeaveDpiAlone(std::string_view resources) {
  constexpr std::string_view kName = "Xft.dpi:";
  for (std::size_t start = 0; start < resources.size();) {
    std::size_t end = resources.find('\n', start);
    if (end == std::string_view::npos) end = resources.size();
    const std::string_view line = resources.substr(start, end - start);
    if (line.substr(0, kName.size()) == kName) {
      std::string_view value = line.substr(kName.size());
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) {
        value.remove_suffix(1);
      }
      if (value != "96") return false;
    }
    // Without a final newline this lands past the end, which stops the loop.
    start = end + 1;
  }
  return true;
}

#ifdef KELVOR_HAVE_XCB
namespace {

// XCB allocates replies with malloc, so they need free and not delete.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

struct CloseConnection {
  void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};

xcb_screen_t* ScreenNumber(xcb_connection_t* connection, int number) {
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int index = 0; screens.rem > 0; ++index, xcb_screen_next(&screens)) {
    if (index == number) return screens.data;
  }
  return nullptr;
}

// The server's resource database (RESOURCE_MANAGER), or "" when there is none.
std::string Resources(xcb_connection_t* connection, xcb_window_t root) {
  // The length is in 4-byte units, so up to 4 MiB are read. The value has no terminating zero,
  // hence the explicit length below.
  ReplyPtr<xcb_get_property_reply_t> resources(xcb_get_property_reply(
      connection,
      xcb_get_property(connection, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 20), nullptr));
  if (!resources) return "";
  return std::string(static_cast<const char*>(xcb_get_property_value(resources.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(resources.get())));
}

}  // namespace

bool XPrimaryScreenSize(const std::string& display, int& width, int& height) {
  width = 0;
  height = 0;
  int screenNumber = 0;
  std::unique_ptr<xcb_connection_t, CloseConnection> connection(
      xcb_connect(display.empty() ? nullptr : display.c_str(), &screenNumber));
  // xcb_connect reports failure through an error state, not a null pointer.
  if (!connection || xcb_connection_has_error(connection.get())) return false;
  xcb_connection_t* x = connection.get();
  const xcb_screen_t* screen = ScreenNumber(x, screenNumber);
  if (!screen) return false;
  // A desktop scaled through Xft.dpi gives Qt smaller screens than the pels.
  if (!ResourcesLeaveDpiAlone(Resources(x, screen->root))) return false;
  // This reply belongs to the connection and must not be freed.
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(x, &xcb_randr_id);
  if (!randr || !randr->present) return false;
  ReplyPtr<xcb_randr_query_version_reply_t> version(
      xcb_randr_query_version_reply(x, xcb_randr_query_version(x, 1, 5), nullptr));
  // The monitor list requires RandR 1.5.
  if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 5))
    return false;
  ReplyPtr<xcb_randr_get_monitors_reply_t> monitors(
      xcb_randr_get_monitors_reply(x, xcb_randr_get_monitors(x, screen->root, 1), nullptr));
  if (!monitors) return false;
  // The primary monitor, else the first, as Qt chooses its primary screen.
  const xcb_randr_monitor_info_t* chosen = nullptr;
  for (xcb_randr_monitor_info_iterator_t each = xcb_randr_get_monitors_monitors_iterator(monitors.get());
       each.rem > 0; xcb_randr_monitor_info_next(&each)) {
    // The first monitor is taken, then replaced by the first primary one, if any.
    if (!chosen || (each.data->primary && !chosen->primary)) chosen = each.data;
  }
  if (!chosen || chosen->width == 0 || chosen->height == 0) return false;
  width = chosen->width;
  height = chosen->height;
  return true;
}

#else

bool XPrimaryScreenSize(const std::string&, int& width, int& height) {
  width = 0;
  height = 0;
  return false;
}

#endif

}  // namespace os2::vio
