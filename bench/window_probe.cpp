// Times a windowed program under an X server: starts it, and reports when its
// first window is mapped, when that window first shows anything but black, when
// the main menu's last mark is drawn, how much CPU the program used until then,
// and, when asked, its CPU share and resident memory while it waits at the menu.
// Not a test: a benchmark helper; the figures depend on the machine.
//
//   window_probe [--window-only] [--menu] [--idle SECONDS] [--settle SECONDS] -- PROGRAM ARGS...
//
// Prints key=value lines: window_ms and frame_ms (from the start); with --menu
// menu_ms and scene_cpu_s (CPU from the start until the menu); with --idle,
// measured from --settle seconds after the menu (or the first frame without
// --menu), idle_cpu_share (percent of one core), idle_cpu_s, idle_s, rss_kb and
// idle_wakeups_per_s (the context switches of all its threads a second). With
// BENCH_SERVER_PID naming the X server's process, also server_cpu_share: what
// the server spent over the same stretch, which the program's pictures cost
// it, in percent of one core.
// Ends the program with SIGTERM before it leaves.
//
//   window_probe --pixel X Y RRGGBB TIMEOUT   waits until raster pixel X,Y of the
//                                            window "Vanto" shows the colour
//   window_probe --next-map                  prints "ready", then, once another
//                                            window is mapped, map_ns (CLOCK_REALTIME)

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <dirent.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

double nowSeconds() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void sleepSeconds(double seconds) {
  timespec t{static_cast<time_t>(seconds), static_cast<long>(std::fmod(seconds, 1.0) * 1e9)};
  nanosleep(&t, nullptr);
}

double liveThreadSeconds(pid_t pid);
double tickSeconds(pid_t pid);

// CPU time of the process, all its threads, in seconds: the scheduler's
// nanosecond counts of the live threads, or utime + stime in clock ticks (which
// also count threads that have ended) when that is more.
double cpuSeconds(pid_t pid) {
  const double live = liveThreadSeconds(pid);
  const double ticks = tickSeconds(pid);
  return std::max(live, ticks);
}

double liveThreadSeconds(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid);
  double total = 0;
  if (DIR* tasks = opendir((base + "/task").c_str())) {
    while (dirent* entry = readdir(tasks)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream schedstat(base + "/task/" + entry->d_name + "/schedstat");
      unsigned long long ns = 0;
      if (schedstat >> ns) {
        total += static_cast<double>(ns) * 1e-9;
      }
    }
    closedir(tasks);
  }
  return total;
}

// CPU seconds of each live thread, by thread id, with its name.
struct ThreadTime {
  std::string name;
  double seconds;
};
std::map<std::string, ThreadTime> threadSeconds(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid) + "/task/";
  std::map<std::string, ThreadTime> threads;
  if (DIR* tasks = opendir(base.c_str())) {
    while (dirent* entry = readdir(tasks)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream schedstat(base + entry->d_name + "/schedstat");
      std::ifstream comm(base + entry->d_name + "/comm");
      unsigned long long ns = 0;
      std::string name;
      if (schedstat >> ns && std::getline(comm, name)) {
        threads[entry->d_name] = {name, static_cast<double>(ns) * 1e-9};
      }
    }
    closedir(tasks);
  }
  return threads;
}

double tickSeconds(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid);
  std::ifstream stat(base + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::stoll(field);
    if (i == 15) stime = std::stoll(field);
  }
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Context switches of the process, all its live threads: each is a time a
// thread went to sleep or was put off the processor, so over an idle stretch
// their count is how often the program woke.
long long contextSwitches(pid_t pid) {
  const std::string base = "/proc/" + std::to_string(pid) + "/task/";
  long long total = 0;
  if (DIR* tasks = opendir(base.c_str())) {
    while (dirent* entry = readdir(tasks)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream status(base + entry->d_name + "/status");
      std::string line;
      while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
            line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
          total += std::atoll(line.c_str() + line.find(':') + 1);
        }
      }
    }
    closedir(tasks);
  }
  return total;
}

long rssKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

bool alive(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == 0;
}

// The colour of window pixel (x, y) as 0xRRGGBB; -1 when it cannot be read.
long windowPixel(Display* display, Window window, int x, int y) {
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return -1;
  long pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xFFFFFF);
  XDestroyImage(image);
  return pixel;
}

// Whether the window shows anything but black. The whole window is read through
// shared memory where the server offers it, so that a look costs little and
// comes often.
class LitCheck {
 public:
  LitCheck(Display* display, Window window) : display_(display), window_(window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) return;
    width_ = attributes.width;
    height_ = attributes.height;
    if (!XShmQueryExtension(display)) return;
    image_ = XShmCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth),
                             ZPixmap, nullptr, &segment_, static_cast<unsigned>(width_),
                             static_cast<unsigned>(height_));
    if (!image_) return;
    segment_.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image_->bytes_per_line) * height_,
                            IPC_CREAT | 0600);
    if (segment_.shmid < 0) {
      drop();
      return;
    }
    segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
    segment_.readOnly = False;
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    if (segment_.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(display, &segment_)) {
      drop();
      return;
    }
    XSync(display, False);
  }
  ~LitCheck() {
    if (image_) {
      XShmDetach(display_, &segment_);
      XDestroyImage(image_);
      shmdt(segment_.shmaddr);
    }
  }
  LitCheck(const LitCheck&) = delete;
  LitCheck& operator=(const LitCheck&) = delete;

  bool lit() {
    // A window that has changed its size since is read the slow way.
    if (image_ && XShmGetImage(display_, window_, image_, 0, 0, AllPlanes)) return anyLit(image_);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window_, &attributes)) return false;
    XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return false;
    const bool result = anyLit(image);
    XDestroyImage(image);
    return result;
  }

 private:
  static bool anyLit(XImage* image) {
    if (image->bits_per_pixel == 32) {
      for (int y = 0; y < image->height; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(image->data + y * image->bytes_per_line);
        for (int x = 0; x < image->width; ++x) {
          if (row[x] & 0xFFFFFF) return true;
        }
      }
      return false;
    }
    for (int y = 0; y < image->height; ++y) {
      for (int x = 0; x < image->width; ++x) {
        if (XGetPixel(image, x, y) & 0xFFFFFF) return true;
      }
    }
    return false;
  }
  void drop() {
    XDestroyImage(image_);
    image_ = nullptr;
  }

  Display* display_;
  Window window_;
  int width_ = 0;
  int height_ = 0;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
};

// Window point of the centre of raster pixel (x, y), placed as the program places
// its 640x480 raster: the largest whole factor that fits, centred.
void rasterToWindow(Display* display, Window window, int x, int y, int& wx, int& wy) {
  XWindowAttributes a;
  XGetWindowAttributes(display, window, &a);
  int whole = std::max(1, std::min(a.width / 640, a.height / 480));
  int ox = (a.width - 640 * whole) / 2;
  int oy = (a.height - 480 * whole) / 2;
  wx = ox + x * whole + whole / 2;
  wy = oy + y * whole + whole / 2;
}

int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}

Window findNamed(Display* display, Window under, const char* name) {
  char* own = nullptr;
  if (XFetchName(display, under, &own) && own) {
    bool same = std::strcmp(own, name) == 0;
    XFree(own);
    if (same) return under;
  }
  Window rootReturn, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, under, &rootReturn, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned k = 0; k < count && !found; ++k) found = findNamed(display, children[k], name);
  if (children) XFree(children);
  return found;
}

int waitPixel(Display* display, int x, int y, long colour, double timeout) {
  const double start = nowSeconds();
  while (nowSeconds() - start < timeout) {
    if (Window window = findNamed(display, DefaultRootWindow(display), "Vanto")) {
      int wx = 0, wy = 0;
      rasterToWindow(display, window, x, y, wx, wy);
      if (windowPixel(display, window, wx, wy) == colour) return 0;
    }
    sleepSeconds(0.01);
  }
  std::fprintf(stderr, "window_probe: raster pixel %d,%d did not show %06lx\n", x, y, colour);
  return 1;
}

int nextMap(Display* display) {
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && event.xmap.event == DefaultRootWindow(display)) {
      timespec t;
      clock_gettime(CLOCK_REALTIME, &t);
      std::printf("map_ns=%lld\n", static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec);
      return 0;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool menu = false;
  bool windowOnly = false;
  double idle = 0;
  double settle = 1.0;
  if (argc == 6 && std::strcmp(argv[1], "--pixel") == 0) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    XSetErrorHandler(ignoreErrors);
    return waitPixel(display, std::atoi(argv[2]), std::atoi(argv[3]),
                     std::strtol(argv[4], nullptr, 16), std::atof(argv[5]));
  }
  if (argc == 2 && std::strcmp(argv[1], "--next-map") == 0) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    return nextMap(display);
  }
  int i = 1;
  for (; i < argc; ++i) {
    std::string word = argv[i];
    if (word == "--window-only") {
      windowOnly = true;
    } else if (word == "--menu") {
      menu = true;
    } else if (word == "--idle" && i + 1 < argc) {
      idle = std::atof(argv[++i]);
    } else if (word == "--settle" && i + 1 < argc) {
      settle = std::atof(argv[++i]);
    } else if (word == "--") {
      ++i;
      break;
    } else {
      std::fprintf(stderr, "window_probe: unknown argument %s\n", word.c_str());
      return 2;
    }
  }
  if (i >= argc) {
    std::fprintf(stderr, "usage: window_probe [--menu] [--idle S] -- PROGRAM ARGS...\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "window_probe: no display\n");
    return 1;
  }
  XSetErrorHandler(ignoreErrors);
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const double start = nowSeconds();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[i], argv + i);
    _exit(127);
  }
  auto finish = [&](int code) {
    if (alive(pid)) {
      kill(pid, SIGTERM);
      for (int k = 0; k < 300 && alive(pid); ++k) sleepSeconds(0.01);
      if (alive(pid)) kill(pid, SIGKILL);
    }
    waitpid(pid, nullptr, 0);
    // The display closes with this program, after the shared image is let go.
    return code;
  };

  Window window = 0;
  while (!window) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && event.xmap.event == root) {
        window = event.xmap.window;
        break;
      }
    }
    if (window) break;
    if (!alive(pid)) {
      std::fprintf(stderr, "window_probe: the program ended before its window\n");
      return finish(1);
    }
    if (nowSeconds() - start > 30) return finish(1);
    sleepSeconds(0.0002);
  }
  std::printf("window_ms=%.1f\n", (nowSeconds() - start) * 1e3);
  std::fflush(stdout);
  if (windowOnly) return finish(0);

  LitCheck check(display, window);
  while (!check.lit()) {
    if (!alive(pid) || nowSeconds() - start > 30) return finish(1);
    sleepSeconds(0.0005);
  }
  std::printf("frame_ms=%.1f\n", (nowSeconds() - start) * 1e3);
  std::fflush(stdout);

  // The yellow mark of the menu's last item, "EXECUTAR", drawn after the scene.
  auto waitForMenu = [&] {
    for (;;) {
      int wx = 0, wy = 0;
      rasterToWindow(display, window, 267, 439, wx, wy);
      if (windowPixel(display, window, wx, wy) == 0xFFFF55) break;
      if (!alive(pid) || nowSeconds() - start > 60) return false;
      sleepSeconds(0.01);
    }
    std::printf("menu_ms=%.1f\nscene_cpu_s=%.3f\n", (nowSeconds() - start) * 1e3, cpuSeconds(pid));
    std::fflush(stdout);
    return true;
  };
  if (menu && !waitForMenu()) return finish(1);
  if (idle <= 0) return finish(0);

  sleepSeconds(settle);
  const char* serverName = std::getenv("BENCH_SERVER_PID");
  const pid_t server = serverName ? static_cast<pid_t>(std::atol(serverName)) : 0;
  const double serverBefore = server > 0 ? liveThreadSeconds(server) : 0;
  const double cpuBefore = liveThreadSeconds(pid);
  const auto threadsBefore = threadSeconds(pid);
  const long long switchesBefore = contextSwitches(pid);
  const double idleStart = nowSeconds();
  sleepSeconds(idle);
  const long long switchesUsed = contextSwitches(pid) - switchesBefore;
  const double cpuUsed = liveThreadSeconds(pid) - cpuBefore;
  const double serverUsed = server > 0 ? liveThreadSeconds(server) - serverBefore : 0;
  const auto threadsAfter = threadSeconds(pid);
  const double idleSeconds = nowSeconds() - idleStart;
  if (server > 0) std::printf("server_cpu_share=%.3f\n", 100.0 * serverUsed / idleSeconds);
  // The main thread's share and that of the busiest other thread, by name.
  double mainShare = 0, otherShare = 0;
  std::string otherName = "none";
  for (const auto& [id, after] : threadsAfter) {
    auto before = threadsBefore.find(id);
    const double used =
        after.seconds - (before == threadsBefore.end() ? 0 : before->second.seconds);
    const double share = 100.0 * used / idleSeconds;
    if (id == std::to_string(pid)) {
      mainShare = share;
    } else if (share > otherShare) {
      otherShare = share;
      otherName = after.name;
    }
  }
  for (char& c : otherName) {
    if (c == ' ' || c == '=') c = '_';
  }
  std::printf("idle_main_share=%.3f\nidle_other_share=%.3f\nidle_other_thread=%s\n", mainShare,
              otherShare, otherName.c_str());
  std::printf("idle_wakeups_per_s=%.2f\n", static_cast<double>(switchesUsed) / idleSeconds);
  std::printf("idle_cpu_share=%.3f\nidle_cpu_s=%.3f\nidle_s=%.2f\nrss_kb=%ld\n",
              100.0 * cpuUsed / idleSeconds, cpuUsed, idleSeconds, rssKb(pid));
  return finish(0);
}
