#pragma once

// Whether a local X display is gone, in a form a signal handler may call.
//
// A local X server listens on a file socket "<folder>/X<N>" and on the
// abstract socket of the same name. When it ends it first closes its
// clients' connections and only some tens of milliseconds later (longer on a
// loaded machine) stops accepting new ones, so a refused connection alone
// misses the moment a starting program is most likely to see. This
// process's own connection to the server tells it at once: the server closed
// it, or it is still served.

namespace Ostrel {

// Where local X servers make their sockets.
inline constexpr char kXSocketDir[] = "/tmp/.X11-unix";

// Whether the local X display that `display` names (DISPLAY's form: ":N",
// ":N.S", "unix:N"), with its sockets in `socket_dir`, is gone:
// - a connection of this process to it was closed by the server: gone;
// - else one is still open: there;
// - else (none, or the program closed its own) gone when both its sockets
//   refuse a connection, tried again for about half a second while either
//   still accepts one, as a server that is ending still does for a while.
// False for any other form. Async-signal-safe; it blocks for that half second
// only for a display that has no connection of this process and still
// accepts connections.
bool local_display_gone(const char* display, const char* socket_dir = kXSocketDir);

}  // namespace Ostrel
