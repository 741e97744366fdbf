// The least a program can do to show a game in a window here: the benchmarks'
// floor of presentation. A window the size of nirk's at a whole scale (the
// 320x200 frame), drawn into an MIT-SHM image the size of the window as SDL's
// window surface is, and, once a refresh on the 1/60 s grid, new pixels
// written into the part of it a game changes (the 160x144 picture scaled,
// centred) and exactly that rectangle put, followed by a round trip, as SDL's
// X11 window surface hands the server a changed rectangle. With the picture
// standing still nothing is put: the refresh only takes the window's events.
// Plain Xlib, no SDL, no core: what is left is what the pixels themselves
// cost, here and in the X server. Runs until it is ended.
//
//   minimal_presenter SCALE changing|still
//
// Not a test: a benchmark helper, measured by window_probe as nirk is.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kFrameWidth = 320, kFrameHeight = 200;
constexpr int kGameWidth = 160, kGameHeight = 144;
constexpr long kPeriodNs = 1000000000L / 60;
// The frame around the game, and four shades for its picture: anything but
// black, so that the probe sees the first picture.
constexpr std::uint32_t kFrameColour = 0x303848;
constexpr std::uint32_t kShades[4] = {0xE0F8D0, 0x88C070, 0x346856, 0x081820};

struct Rect {
  int x, y, width, height;
};

void fillRect(XImage* image, Rect r, std::uint32_t colour) {
  for (int y = r.y; y < r.y + r.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(image->data + y * image->bytes_per_line);
    std::fill_n(row + r.x, r.width, colour);
  }
}

// A new picture each refresh: bands of the game's rows (each `scale` window
// rows high) whose shades move down one game row a refresh, so every pixel of
// the rectangle is written anew. Each window row is copied whole from a row of
// its shade made once, as a game's row widened once is copied to the rows of
// its block: the library's copy writes the shared image at about two thirds
// of the CPU that vector stores of the pixels take here.
void drawPicture(XImage* image, Rect game, int scale, long refresh,
                 const std::vector<std::uint32_t> (&shadeRows)[4]) {
  const std::size_t bytes = static_cast<std::size_t>(game.width) * sizeof(std::uint32_t);
  for (int y = 0; y < game.height; ++y) {
    char* row = image->data + (game.y + y) * image->bytes_per_line + game.x * 4;
    std::memcpy(row, shadeRows[(y / scale + refresh) & 3].data(), bytes);
  }
}

void advance(timespec& t, long ns) {
  t.tv_nsec += ns;
  while (t.tv_nsec >= 1000000000L) {
    t.tv_nsec -= 1000000000L;
    ++t.tv_sec;
  }
}

bool before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
  const int scale = argc == 3 ? std::atoi(argv[1]) : 0;
  const bool changing = argc == 3 && std::strcmp(argv[2], "changing") == 0;
  if (scale < 1 || scale > 8 || (!changing && std::strcmp(argv[2], "still") != 0)) {
    std::fprintf(stderr, "usage: minimal_presenter SCALE changing|still\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "minimal_presenter: no display\n");
    return 1;
  }
  if (!XShmQueryExtension(display)) {
    std::fprintf(stderr, "minimal_presenter: the server offers no MIT-SHM\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  const auto depth = static_cast<unsigned>(DefaultDepth(display, screen));
  const int width = kFrameWidth * scale, height = kFrameHeight * scale;
  const Rect game{(width - kGameWidth * scale) / 2, (height - kGameHeight * scale) / 2,
                  kGameWidth * scale, kGameHeight * scale};

  XShmSegmentInfo segment{};
  XImage* image = XShmCreateImage(display, visual, depth, ZPixmap, nullptr, &segment,
                                  static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!image || image->bits_per_pixel != 32) {
    std::fprintf(stderr, "minimal_presenter: no 32-bit shared image\n");
    return 1;
  }
  segment.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line) * height,
                         IPC_CREAT | 0600);
  if (segment.shmid < 0) return 1;
  segment.shmaddr = image->data = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
  // Marked for removal at once, so that the segment goes with the last process
  // attached to it however this one ends.
  shmctl(segment.shmid, IPC_RMID, nullptr);
  segment.readOnly = False;
  if (segment.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(display, &segment)) return 1;

  Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                      static_cast<unsigned>(width), static_cast<unsigned>(height),
                                      0, BlackPixel(display, screen), BlackPixel(display, screen));
  XStoreName(display, window, "minimal presenter");
  XSelectInput(display, window, ExposureMask | KeyPressMask | StructureNotifyMask);
  XGCValues values{};
  values.graphics_exposures = False;
  GC gc = XCreateGC(display, window, GCGraphicsExposures, &values);
  XMapWindow(display, window);

  std::vector<std::uint32_t> shadeRows[4];
  for (int k = 0; k < 4; ++k) shadeRows[k].assign(static_cast<std::size_t>(game.width), kShades[k]);
  fillRect(image, {0, 0, width, height}, kFrameColour);
  drawPicture(image, game, scale, 0, shadeRows);
  auto putWhole = [&] {
    XShmPutImage(display, window, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
                 static_cast<unsigned>(height), False);
    XSync(display, False);
  };

  timespec due{};
  clock_gettime(CLOCK_MONOTONIC, &due);
  for (long refresh = 1;; ++refresh) {
    // The window's events, as any window takes them: an exposed window is
    // shown whole again.
    bool exposed = false;
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == Expose) exposed = true;
    }
    if (exposed) putWhole();
    if (changing) {
      drawPicture(image, game, scale, refresh, shadeRows);
      XShmPutImage(display, window, gc, image, game.x, game.y, game.x, game.y,
                   static_cast<unsigned>(game.width), static_cast<unsigned>(game.height), False);
      XSync(display, False);
    }
    advance(due, kPeriodNs);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Held up by more than three refreshes, it goes on from now, as nirk does.
    timespec late = due;
    advance(late, 3 * kPeriodNs);
    if (before(late, now)) due = now;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) != 0) {
    }
  }
}
