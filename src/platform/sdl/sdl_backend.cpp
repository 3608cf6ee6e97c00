// The desktop backend on SDL2: window, renderer, events and key mapping, audio device.
#define SDL_MAIN_HANDLED
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/sdl/sdl_internal.h"

namespace platform {

namespace sdl {

namespace {

// Connects the platform layer to SDL2 through the function table at the end. sdl_open creates a
// hidden window and picks one of two ways to draw, a streaming texture on a renderer or a shadow
// buffer scaled into the window surface, and the frame functions then follow that choice.
// picture_rect decides where the picture lies in the window, and both the drawing and the mouse
// mapping use it, so clicks match what is seen. sdl_poll turns SDL events into host events, while
// sound is pulled by a callback on SDL's own audio thread. sdl_open must succeed before frames,
// events or the clock are used.
int clampi(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

// Keys that give a scan code and no character, with their codes under no modifier, Shift,
// Ctrl and Alt (0: not delivered).
struct scan_entry {
  SDL_Scancode key;
  int plain, shift, ctrl, alt;
};

constexpr scan_entry function_keys[] = {
    {SDL_SCANCODE_F1, 59, 84, 94, 104},     {SDL_SCANCODE_F2, 60, 85, 95, 105},
    {SDL_SCANCODE_F3, 61, 86, 96, 106},     {SDL_SCANCODE_F4, 62, 87, 97, 107},
    {SDL_SCANCODE_F5, 63, 88, 98, 108},     {SDL_SCANCODE_F6, 64, 89, 99, 109},
    {SDL_SCANCODE_F7, 65, 90, 100, 110},    {SDL_SCANCODE_F8, 66, 91, 101, 111},
    {SDL_SCANCODE_F9, 67, 92, 102, 112},    {SDL_SCANCODE_F10, 68, 93, 103, 113},
    {SDL_SCANCODE_F11, 133, 133, 133, 133}, {SDL_SCANCODE_F12, 134, 134, 134, 134},
};

// Two keys that share one code. The keypad one counts only while Num Lock is off; keypad 5 has no
// partner and carries SDL_SCANCODE_UNKNOWN in its place.
struct nav_entry {
  SDL_Scancode key, keypad;
  int scan;
};

constexpr nav_entry navigation_keys[] = {
    {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, 71},        {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, 73},      {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, 75},
    {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_KP_5, 76},     {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, 77},
    {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, 79},         {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, 81},    {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, 83},
};

// Returns true when the key is to be delivered, with either ascii or scan set and the other left
// 0. Printable keys give false here and arrive as SDL_TEXTINPUT instead. Alt wins over Ctrl and
// Ctrl over Shift, so Shift+F1 gives 84 but Ctrl+Shift+F1 gives 94. toggle is only ever set, so
// the caller must clear it first.
bool translate_key(const SDL_KeyboardEvent& k, int& ascii, int& scan, bool& toggle) {
  const Uint16 mod = k.keysym.mod;
  const SDL_Scancode sc = k.keysym.scancode;
  const bool alt = (mod & KMOD_ALT) != 0, ctrl = (mod & KMOD_CTRL) != 0;
  const bool shift = (mod & KMOD_SHIFT) != 0, num = (mod & KMOD_NUM) != 0;
  ascii = scan = 0;
  if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) {
    if (alt) {
      // A held Alt+Enter sends repeats; counting them would flip between window and full screen
      // over and over.
      if (k.repeat == 0) toggle = true;
      return false;
    }
    if (ctrl) return false;
    ascii = 13;
    return true;
  }
  if (!alt && !ctrl) {
    if (sc == SDL_SCANCODE_ESCAPE) return ascii = 27, true;
    if (sc == SDL_SCANCODE_BACKSPACE) return ascii = 8, true;
    if (sc == SDL_SCANCODE_TAB) return ascii = 9, true;
  }
  for (const scan_entry& f : function_keys) {
    if (f.key != sc) continue;
    scan = alt ? f.alt : (ctrl ? f.ctrl : (shift ? f.shift : f.plain));
    return scan != 0;
  }
  if (alt || ctrl) return false;
  for (const nav_entry& n : navigation_keys) {
    if (n.key == sc) return scan = n.scan, true;
    if (n.keypad == sc) {
      if (num) return false;  // the digit arrives as text
      return scan = n.scan, true;
    }
  }
  return false;
}

}  // namespace

// True when SDL settled on a driver that shows nothing and nobody asked for it. "dummy" with no
// request gives true; "dummy" when "DUMMY" was asked for gives false, as case is ignored.
bool invisible_fallback(const char* driver, const char* asked) {
  if (driver == nullptr) return true;
  if (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0) return false;
  return asked == nullptr || SDL_strcasecmp(asked, driver) != 0;
}

// A usable area of 1920 x 1050 gives 1400 x 1050 for scale -1 (factor 2.1875) and 1280 x 960
// otherwise (the whole factor 2). Positive scales do not come here; sdl_open sizes those itself.
void start_window_size(int scale, int usable_w, int usable_h, int& width, int& height) {
  width = 640;
  height = 480;
  if (scale == -1) {
    // As large as the usable screen allows, 4:3, never below 640 x 480.
    const double f = std::min(usable_w / 640.0, usable_h / 480.0);
    if (f > 1) {
      width = static_cast<int>(640 * f);
      height = static_cast<int>(480 * f);
    }
    return;
  }
  const int fit = std::min(usable_w / 640, usable_h / 480);
  // On a screen smaller than 640 x 480 fit is 0, which would make a window of no size.
  const int s = std::max(1, fit);
  width = 640 * s;
  height = 480 * s;
}

// Centres the picture in the output. For 1366 x 768, scale 0 takes the largest whole factor, 1,
// and gives 640 x 480 at (363, 144); scale -1 takes 1.6 and gives 1024 x 768 at (171, 0). An
// output too small for factor 1 is fitted by fraction as well. A fixed scale larger than the
// output gives a negative corner, so code that writes pixels itself has to clip.
SDL_Rect picture_rect(const view& v) {
  int w = v.output_w, h = v.output_h;
  int s = v.scale > 0 ? v.scale : std::min(w / 640, h / 480);
  if (v.scale == -1 || s < 1) {
    double f = std::min(static_cast<double>(w) / 640, static_cast<double>(h) / 480);
    int pw = static_cast<int>(640 * f), ph = static_cast<int>(480 * f);
    return {(w - pw) / 2, (h - ph) / 2, pw, ph};
  }
  return {(w - 640 * s) / 2, (h - 480 * s) / 2, 640 * s, 480 * s};
}

// Goes from window units to output pixels, which differ on high-DPI displays, then to the 640 x
// 480 picture and last to the pixels of the current mode. With mode 320 x 200 and window and
// output 1280 x 960, the point (641, 483) is (320.5, 241.5) in the picture and (160, 100) on the
// screen. A point outside the picture is moved to its nearest edge, and on_picture tells the
// caller so.
void window_to_screen(const view& v, int wx, int wy, int& x, int& y, bool& on_picture) {
  double rx = v.window_w > 0 ? static_cast<double>(v.output_w) / v.window_w : 1.0;
  double ry = v.window_h > 0 ? static_cast<double>(v.output_h) / v.window_h : 1.0;
  SDL_Rect r = picture_rect(v);
  double px = (wx * rx - r.x) * 640.0 / r.w, py = (wy * ry - r.y) * 480.0 / r.h;
  on_picture = px >= 0 && py >= 0 && px < 640 && py < 480;
  int mw = v.mode_w > 0 ? v.mode_w : 640, mh = v.mode_h > 0 ? v.mode_h : 480;
  x = clampi(static_cast<int>(std::floor(px * mw / 640.0)), 0, mw - 1);
  y = clampi(static_cast<int>(std::floor(py * mh / 480.0)), 0, mh - 1);
}

// The inverse of window_to_screen. In a 1280 x 960 window with mode 320 x 200, screen pixel (160,
// 100) has its centre at (642, 482.4) and gives (642, 482), which maps back to (160, 100).
void screen_to_window(const view& v, int x, int y, int& wx, int& wy) {
  int mw = v.mode_w > 0 ? v.mode_w : 640, mh = v.mode_h > 0 ? v.mode_h : 480;
  SDL_Rect r = picture_rect(v);
  double rx = v.window_w > 0 ? static_cast<double>(v.output_w) / v.window_w : 1.0;
  double ry = v.window_h > 0 ? static_cast<double>(v.output_h) / v.window_h : 1.0;
  // The centre of the screen pixel, so that mapping back gives the same pixel.
  double px = r.x + (x + 0.5) * 640.0 / mw * r.w / 640.0;
  double py = r.y + (y + 0.5) * 480.0 / mh * r.h / 480.0;
  wx = static_cast<int>(px / rx);
  wy = static_cast<int>(py / ry);
}

// Writes at most one event to out and returns how many it wrote. A request to switch full screen
// is no host event; it goes back through toggle.
int translate_event(const SDL_Event& e, const view& v, host_event* out, bool& toggle) {
  switch (e.type) {
    case SDL_QUIT:
      out[0] = {host_event_kind::close_request, 0, 0, 0};
      return 1;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        // The close button comes back as SDL_QUIT as well (the window is the last one):
        // taking both would be two close requests, which end the program at once.
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          out[0] = {host_event_kind::expose, 0, 0, 0};
          return 1;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out[0] = {host_event_kind::focus_lost, 0, 0, 0};
          return 1;
        default:
          return 0;
      }
    case SDL_KEYDOWN: {
      int ascii = 0, scan = 0;
      if (!translate_key(e.key, ascii, scan, toggle)) return 0;
      out[0] = {host_event_kind::key, ascii, scan, 0};
      return 1;
    }
    case SDL_TEXTINPUT: {
      // One character of 32..126 a key; anything else (composed, non-ASCII) is not delivered.
      const char* t = e.text.text;
      // The text is UTF-8, so a second byte means either several characters or one outside ASCII.
      if (!t[0] || t[1]) return 0;
      auto c = static_cast<unsigned char>(t[0]);
      if (c < 32 || c > 126) return 0;
      Uint16 mod = SDL_GetModState();
      // Right Alt is let through, because on many layouts it is AltGr and takes part in typing
      // ordinary characters.
      if ((mod & KMOD_CTRL) || (mod & KMOD_LALT)) return 0;
      out[0] = {host_event_kind::key, c, 0, 0};
      return 1;
    }
    case SDL_MOUSEMOTION: {
      int x, y;
      bool on = false;
      // The on-picture result is not used for motion: over the black bars the pointer stays at the
      // nearest edge of the screen.
      window_to_screen(v, e.motion.x, e.motion.y, x, y, on);
      out[0] = {host_event_kind::pointer_move, x, y, 0};
      return 1;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button =
          e.button.button == SDL_BUTTON_LEFT ? 1 : (e.button.button == SDL_BUTTON_RIGHT ? 2 : 0);
      if (!button) return 0;
      int x, y;
      bool on = false;
      window_to_screen(v, e.button.x, e.button.y, x, y, on);
      // A press on the black bars is no click on the screen; a release always counts.
      if (e.type == SDL_MOUSEBUTTONDOWN && !on) {
        out[0] = {host_event_kind::pointer_move, x, y, 0};
        return 1;
      }
      out[0] = {
          e.type == SDL_MOUSEBUTTONDOWN ? host_event_kind::button_down : host_event_kind::button_up,
          x, y, button};
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace sdl

namespace {

// After a successful sdl_open either renderer and texture are both set, or use_surface is true and
// both are null. The frame functions test for this to choose their way of drawing.
SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
// Without a renderer the frame goes to the window surface: a 640 x 480 shadow of the frame,
// scaled by hand into the surface, only the changed part sent to the display.
bool use_surface = false;
std::vector<std::uint32_t> shadow;
bool surface_stale = true;  // the next frame paints the whole surface, bars and all
// The window's pixel size at the last sdl_frame_end; a difference at the next one means the whole
// surface must be painted again.
int surface_w = 0, surface_h = 0;
SDL_AudioDeviceID audio = 0;
audio_fill_routine audio_fill = nullptr;
int audio_channels = 1;
// The size of the current screen mode; while it is 0 the mouse mapping takes 640 x 480 instead.
int mode_w = 0, mode_h = 0;
int scale_setting = 0;
bool shown = false;
// The counter value that sdl_now_us treats as time 0.
Uint64 counter_origin = 0;
std::string pref_dir;
bool waits_for_events = true;

// Asks SDL for the sizes at each call, since the user may resize the window at any moment. The
// window size is in window units and the output size in pixels.
sdl::view current_view() {
  sdl::view v{640, 480, 640, 480, mode_w, mode_h, scale_setting};
  if (window) SDL_GetWindowSize(window, &v.window_w, &v.window_h);
  if (renderer) {
    SDL_GetRendererOutputSize(renderer, &v.output_w, &v.output_h);
  } else if (use_surface && window) {
    SDL_GetWindowSizeInPixels(window, &v.output_w, &v.output_h);
  }
  return v;
}

void report(const char* what) {
  std::fprintf(stderr, "%s: %s\n", what, SDL_GetError());
  std::string text = std::string(what) + ": " + SDL_GetError();
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Wargame", text.c_str(), nullptr);
}

// No window can be shown: the reason and how to run without one.
void no_display(const char* reason) {
  std::fprintf(stderr,
               "cannot open a window: %s.\n"
               "To run without a window: wargame --headless --script=FILE (see --help).\n",
               reason);
}

// Video drivers without an event wait of their own (dummy, offscreen) make SDL poll every
// millisecond inside SDL_WaitEventTimeout; there the wait is a plain sleep.
bool driver_waits() {
  const char* d = SDL_GetCurrentVideoDriver();
  return d && std::strcmp(d, "dummy") != 0 && std::strcmp(d, "offscreen") != 0;
}

// A GPU the accelerated renderer could use: a render node or card of the kernel's direct
// rendering. Without one, SDL's accelerated renderer is a GL rasteriser on the CPU, which
// costs far more than drawing the frame into the window surface.
bool gpu_device_present() {
  for (const char* node : {"/dev/dri/renderD128", "/dev/dri/renderD129", "/dev/dri/card0",
                           "/dev/dri/card1"}) {
    // The node must be open to this user for reading and writing; one that exists but is closed to
    // the user counts as no GPU.
    if (::access(node, R_OK | W_OK) == 0) return true;
  }
  return false;
}

// The name of the GL rasteriser behind an OpenGL renderer, "" when it is not one.
std::string gl_renderer_name(const SDL_RendererInfo& info) {
  // Compares only the first six characters, so that "opengles2" passes as well as "opengl".
  if (std::strncmp(info.name, "opengl", 6) != 0) return "";
  using get_string = const unsigned char* (*)(unsigned int);
  auto gl_get_string = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = gl_get_string ? gl_get_string(0x1F01) : nullptr;  // GL_RENDERER
  return name ? reinterpret_cast<const char*>(name) : "";
}

bool software_gl(const std::string& gl) {
  for (const char* kind : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SWR"}) {
    if (gl.find(kind) != std::string::npos) return true;
  }
  return false;
}

// Gives lines such as "display: window surface (video driver x11)".
void log_output(const char* what, const std::string& detail) {
  std::string line = std::string("display: ") + what;
  if (!detail.empty()) line += " (" + detail + ")";
  line += "\n";
  log_line(line.c_str());
}

// use_surface is set only after SDL has handed over a surface, so a failure leaves the caller free
// to try a renderer. The shadow starts as opaque black, and surface_stale makes the first
// sdl_frame_end paint the bars too.
bool open_surface() {
  // The window surface must be X11's own image, not a texture of an accelerated renderer
  // that SDL would otherwise put behind it (and with it the whole GL stack).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!SDL_GetWindowSurface(window)) return false;
  use_surface = true;
  surface_stale = true;
  shadow.assign(static_cast<std::size_t>(640) * 480, 0xFF000000u);
  return true;
}

// Chooses how frames reach the window: `choice` 0 automatic, 1 the window surface, 2 the
// accelerated renderer. The choice is written to the log.
bool open_output(int choice) {
  use_surface = false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (choice == 0 && !gpu_device_present()) choice = 1;
  if (choice == 1) {
    if (open_surface()) {
      log_output("window surface", std::string("video driver ") + (driver ? driver : "?"));
      return true;
    }
    // Not fatal: even when the surface was asked for by choice 1, the renderers below are tried
    // next.
    log_output("no window surface", SDL_GetError());
  }
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    const std::string gl = gl_renderer_name(info);
    if (choice == 0 && software_gl(gl)) {
      // A rasteriser on the CPU after all: the surface is cheaper.
      SDL_DestroyRenderer(renderer);
      // The renderer has to be gone before open_surface, because SDL does not allow a window
      // surface and a renderer on the same window. If the surface is refused, the accelerated
      // renderer is created again.
      renderer = nullptr;
      if (open_surface()) {
        log_output("window surface", "the accelerated renderer was " + gl);
        return true;
      }
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    }
    if (renderer) {
      SDL_GetRendererInfo(renderer, &info);
      std::string detail = std::string(info.name) + ", flags " + std::to_string(info.flags);
      if (!gl.empty()) detail += ", " + gl;
      log_output("renderer", detail);
    }
  }
  // The last resorts, in order: SDL's software renderer, then the window surface.
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return open_surface();
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              640, 480);
  return texture != nullptr;
}

// Scales the shadow's area (x, y, w, h) into the window surface, nearest pixel, and sends
// that part to the display; `whole` also paints the black bars around the picture.
void surface_show(int x, int y, int w, int h, bool whole) {
  // Fetched anew at each call, because SDL replaces the surface when the window changes size and
  // the old pointer is then invalid.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface || SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4) return;
  sdl::view v = current_view();
  // The surface's own size is used, so the picture is placed in the memory that is really written.
  v.output_w = surface->w;
  v.output_h = surface->h;
  const SDL_Rect r = sdl::picture_rect(v);
  auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
  const SDL_PixelFormat* f = surface->format;
  // With this channel layout a shadow pixel can be stored as it is; other layouts go through
  // SDL_MapRGB pixel by pixel.
  const bool argb = f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u && f->Bmask == 0x000000FFu;
  if (whole) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(f, 0, 0, 0));
    x = y = 0;
    w = 640;
    h = 480;
  }
  // The output pixels whose centres fall in the area.
  const int ox1 = std::max(r.x + (x * r.w + 639) / 640, 0);
  // The bounds round up to match the rounding down in the sampling below. With r.x = 0 and r.w =
  // 960, x = 10 and w = 5 give columns 15 to 22, which read source columns 10 to 14; column 23
  // would already read 15. Neighbouring areas therefore meet without a gap or an overlap. The max
  // and min clip a picture larger than the window.
  const int ox2 = std::min(r.x + ((x + w) * r.w + 639) / 640, surface->w);
  const int oy1 = std::max(r.y + (y * r.h + 479) / 480, 0);
  const int oy2 = std::min(r.y + ((y + h) * r.h + 479) / 480, surface->h);
  if (ox1 >= ox2 || oy1 >= oy2) return;
  for (int oy = oy1; oy < oy2; ++oy) {
    const int sy = std::min((oy - r.y) * 480 / r.h, 479);
    const std::uint32_t* src = shadow.data() + static_cast<std::ptrdiff_t>(sy) * 640;
    auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(oy) * surface->pitch);
    for (int ox = ox1; ox < ox2; ++ox) {
      const std::uint32_t p = src[std::min((ox - r.x) * 640 / r.w, 639)];
      out[ox] = argb ? p : SDL_MapRGB(f, (p >> 16) & 255, (p >> 8) & 255, p & 255);
    }
  }
  if (whole) {
    SDL_UpdateWindowSurface(window);
  } else {
    SDL_Rect changed{ox1, oy1, ox2 - ox1, oy2 - oy1};
    SDL_UpdateWindowSurfaceRects(window, &changed, 1);
  }
}

bool sdl_open(const platform_config& config) {
  // Needed because SDL_MAIN_HANDLED keeps SDL from supplying its own main; it has to come before
  // SDL_Init.
  SDL_SetMainReady();
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint("SDL_QUIT_ON_LAST_WINDOW_CLOSE", "1");
  // Termination signals are the platform layer's own (an orderly end without a question).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    no_display(SDL_GetError());
    return false;
  }
  // A driver that shows nothing is taken only when it was asked for by name.
  if (sdl::invisible_fallback(SDL_GetCurrentVideoDriver(), SDL_getenv("SDL_VIDEODRIVER"))) {
    no_display("no display was found");
    SDL_Quit();
    return false;
  }
  counter_origin = SDL_GetPerformanceCounter();
  scale_setting = config.scale;
  int width = 640, height = 480;
  SDL_Rect usable{0, 0, 640, 480};
  const bool bounds = SDL_GetDisplayUsableBounds(0, &usable) == 0;
  // A fixed scale is taken as given, even if the window is then larger than the screen. Without
  // usable bounds the size stays 640 x 480.
  if (config.scale > 0) {
    width = 640 * config.scale;
    height = 480 * config.scale;
  } else if (bounds) {
    sdl::start_window_size(config.scale, usable.w, usable.h, width, height);
  }
  // The window starts hidden and is shown by sdl_set_display at the first real mode, so no empty
  // window appears before there is something to draw.
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window = SDL_CreateWindow("Wargame 1939-1945", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            width, height, flags);
  if (!window) {
    report("cannot open a window");
    SDL_Quit();
    return false;
  }
  SDL_SetWindowMinimumSize(window, 640, 480);
  if (!open_output(config.renderer)) {
    report("cannot draw in the window");
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    // The pointers are cleared because the drawing functions and sdl_close test them to see what
    // exists.
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    SDL_Quit();
    return false;
  }
  SDL_ShowCursor(SDL_DISABLE);
  // Printable characters come only as SDL_TEXTINPUT events, which SDL sends while text input is
  // on.
  SDL_StartTextInput();
  waits_for_events = driver_waits();
  mode_w = mode_h = 0;
  shown = false;
  return true;
}

// Audio goes first, so the callback no longer runs while the rest is taken down; then the texture,
// the renderer that owns it and the window. The handles are cleared, so a second call destroys
// nothing twice.
void sdl_close() {
  if (audio) SDL_CloseAudioDevice(audio);
  audio = 0;
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  use_surface = false;
  shadow.clear();
  SDL_Quit();
}

// Shows the window once, at the first mode with a width. A later width of 0 resets the mouse
// mapping but does not hide the window.
void sdl_set_display(int width, int height) {
  mode_w = width;
  mode_h = height;
  if (width > 0 && window && !shown) {
    SDL_ShowWindow(window);
    shown = true;
  }
}

// Shows a complete frame from the caller's memory, whose rows follow each other without padding.
// On the surface path the frame is cut to 640 x 480, the size of the shadow.
void sdl_present(const std::uint32_t* argb, int width, int height) {
  if (height <= 0) return;
  if (use_surface) {
    for (int y = 0; y < std::min(height, 480); ++y) {
      std::memcpy(shadow.data() + static_cast<std::ptrdiff_t>(y) * 640, argb + static_cast<std::ptrdiff_t>(y) * width,
                  static_cast<std::size_t>(std::min(width, 640)) * 4);
    }
    surface_show(0, 0, 640, 480, true);
    return;
  }
  if (!renderer || !texture) return;
  SDL_UpdateTexture(texture, nullptr, argb, width * 4);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_Rect dst = sdl::picture_rect(current_view());
  SDL_RenderCopy(renderer, texture, nullptr, &dst);
  SDL_RenderPresent(renderer);
}

// Hands out memory for the area (x, y, w, h), with the pointer at its top left pixel and stride
// counted in pixels, not bytes. The caller must fill the whole area, as a locked texture need not
// hold its old contents, and then call sdl_frame_end with the same area. On null there is nothing
// to draw into. On the surface path the area must lie within 640 x 480, since the pointer leads
// straight into the shadow.
std::uint32_t* sdl_frame_begin(int x, int y, int w, int h, int* stride) {
  if (w <= 0 || h <= 0) return nullptr;
  if (use_surface) {
    *stride = 640;
    return shadow.data() + static_cast<std::ptrdiff_t>(y) * 640 + x;
  }
  if (!texture) return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  const SDL_Rect area{x, y, w, h};
  if (SDL_LockTexture(texture, &area, &pixels, &pitch) != 0 || pitch % 4 != 0) return nullptr;
  *stride = pitch / 4;
  return static_cast<std::uint32_t*>(pixels);
}

void sdl_frame_end(int x, int y, int w, int h) {
  if (use_surface) {
    // A window that changed size has a new surface: it is painted whole, bars and all.
    int sw = 0, sh = 0;
    SDL_GetWindowSizeInPixels(window, &sw, &sh);
    const bool whole = surface_stale || sw != surface_w || sh != surface_h ||
                       (x == 0 && y == 0 && w == 640 && h == 480);
    surface_w = sw;
    surface_h = sh;
    surface_stale = false;
    surface_show(x, y, w, h, whole);
    return;
  }
  // Unlocking passes the new pixels to the texture. The window is then cleared and drawn whole
  // even for a small change, because the contents of the back buffer are undefined after a
  // present.
  SDL_UnlockTexture(texture);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_Rect dst = sdl::picture_rect(current_view());
  SDL_RenderCopy(renderer, texture, nullptr, &dst);
  SDL_RenderPresent(renderer);
}

// Stops while a slot is still spare: a capacity of 64 yields at most 63 events, and a capacity of
// 1 yields none. What is not fetched waits in SDL's queue for the next call.
int sdl_poll(host_event* out, int capacity) {
  int n = 0;
  SDL_Event e;
  sdl::view v = current_view();
  while (n + 2 <= capacity && SDL_PollEvent(&e)) {
    bool toggle = false;
    n += sdl::translate_event(e, v, out + n, toggle);
    if (toggle && window) {
      bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
      SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    // Mouse events later in the same loop must be mapped with the new window size.
    if (e.type == SDL_WINDOWEVENT) v = current_view();
  }
  return n;
}

std::int64_t sdl_now_us() {
  Uint64 ticks = SDL_GetPerformanceCounter() - counter_origin;
  Uint64 freq = SDL_GetPerformanceFrequency();
  // Whole seconds and the remainder are converted apart, because ticks * 1000000 would overflow 64
  // bits after about five hours with a 1 GHz counter. At that rate 2500000000 ticks give 2000000 +
  // 500000 microseconds.
  return static_cast<std::int64_t>(ticks / freq * 1000000 + (ticks % freq) * 1000000 / freq);
}

void sdl_wait_until_us(std::int64_t deadline) {
  std::int64_t left = deadline - sdl_now_us();
  if (left <= 0) return;
  // Rounded up, so that 1 microsecond left waits 1 ms; rounding down would give 0 and make the
  // caller spin until the deadline.
  int ms = static_cast<int>((left + 999) / 1000);
  if (waits_for_events) {
    // Wakes early when an event arrives, so the caller must check the clock again. With a null
    // event pointer the event stays in the queue for sdl_poll.
    SDL_WaitEventTimeout(nullptr, ms);
  } else {
    SDL_Delay(static_cast<Uint32>(ms));
  }
}

// Counts from local midnight in whole seconds, so the value moves in steps of about 18 and falls
// back to 0 at midnight. 01:00:00 gives 3600 * 18.2065 = 65543 after truncation.
std::uint32_t sdl_day_ticks() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  int seconds = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  return static_cast<std::uint32_t>(seconds * 18.2065);
}

// len is in bytes, and a frame is one 16-bit sample for each channel: 2048 bytes in stereo are 512
// frames. This runs on SDL's audio thread, so data shared with the fill routine must be changed
// between sdl_audio_lock and sdl_audio_unlock.
void audio_callback(void*, Uint8* stream, int len) {
  int frames = len / (2 * audio_channels);
  if (audio_fill) audio_fill(reinterpret_cast<std::int16_t*>(stream), frames, audio_channels);
}

bool sdl_audio_start(int* rate_hz, int* channels, audio_fill_routine fill) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = audio_callback;
  audio_fill = fill;
  // The device may pick its own rate and channel count, which are reported back to the caller. The
  // sample format may not change, so SDL converts if the hardware needs another, and the callback
  // can rely on 16-bit samples.
  audio = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                              SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (!audio || (have.channels != 1 && have.channels != 2)) {
    if (audio) SDL_CloseAudioDevice(audio);
    audio = 0;
    std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
    return false;
  }
  audio_channels = have.channels;
  *rate_hz = have.freq;
  *channels = have.channels;
  // SDL opens a device paused. Starting it only here means audio_channels is set before the
  // callback first divides by it.
  SDL_PauseAudioDevice(audio, 0);
  return true;
}

void sdl_audio_lock() {
  if (audio) SDL_LockAudioDevice(audio);
}
void sdl_audio_unlock() {
  if (audio) SDL_UnlockAudioDevice(audio);
}
// SDL ends the callback before the close returns, so the fill routine is not called after this.
void sdl_audio_stop() {
  if (audio) SDL_CloseAudioDevice(audio);
  audio = 0;
}

// Takes a position in pixels of the current mode, the same coordinates that pointer events carry.
void sdl_warp(int x, int y) {
  if (!window) return;
  int wx, wy;
  sdl::screen_to_window(current_view(), x, y, wx, wy);
  SDL_WarpMouseInWindow(window, wx, wy);
}

void sdl_alert(const char* text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Wargame 1939-1945", text, window);
}

// The path is asked for once and kept, and the returned pointer leads into pref_dir. Trailing
// slashes are removed, but a lone "/" stays. If SDL gives no path the result is an empty string,
// and the next call tries again.
const char* sdl_preference_dir() {
  if (pref_dir.empty()) {
    if (char* p = SDL_GetPrefPath(nullptr, "wargame")) {
      pref_dir = p;
      SDL_free(p);
      while (pref_dir.size() > 1 && pref_dir.back() == '/') pref_dir.pop_back();
    }
  }
  return pref_dir.c_str();
}

// Filled by position, so the entries must stay in the order of the fields of backend.
constexpr backend sdl_table = {
    "sdl",           sdl_open,        sdl_close,      sdl_set_display,
    sdl_present,     sdl_poll,        sdl_now_us,     sdl_wait_until_us,
    sdl_day_ticks,   sdl_audio_start, sdl_audio_lock, sdl_audio_unlock,
    sdl_audio_stop,  sdl_warp,        sdl_alert,      sdl_preference_dir,
    sdl_frame_begin, sdl_frame_end,
};

}  // namespace

const backend* sdl_backend() { return &sdl_table; }

}  // namespace platform
