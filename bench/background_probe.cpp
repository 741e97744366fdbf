// What a background file costs nirk before its game starts: hostile files at
// the size limit, each read as -background reads it in a process of its own.
// Prints "NAME VALUE" lines for bench/run.sh: the time of the read and the
// process's largest resident size, for each kind of file.
//
//   background_probe WORK_DIR      makes the files, reads each, the figures
//   background_probe --read FILE   (a child) one read

#include <gif_lib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bridge/player/picture_files.hpp"
#include "child_figures.hpp"

namespace {

constexpr int kSide = 4096;

int readOne(const std::string& file) {
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  const auto picture = nirk::player::readPicture(file, error);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("ms %.3f\nrss_kb %ld\nread %d\n", ms, usage.ru_maxrss, picture ? 1 : 0);
  return 0;
}

std::string bytesOf(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An animation of `frames` frames of 4096 x 4096: one frame made by giflib and
// its image block repeated, as the 1.75 MB file that once took gigabytes.
bool writeAnimation(const std::string& file, int frames) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(file.c_str(), false, &error);
  if (!gif) return false;
  std::vector<GifColorType> colours(256);
  for (int i = 0; i < 256; ++i) {
    colours[i] = {static_cast<GifByteType>(i), static_cast<GifByteType>(255 - i), 0};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  EGifPutScreenDesc(gif, kSide, kSide, 8, 0, map);
  GifFreeMapObject(map);
  EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, nullptr);
  // One colour: the frames compress to almost nothing, and only decoding them
  // all would cost.
  std::vector<GifPixelType> line(kSide, 0);
  for (int y = 0; y < kSide; ++y) EGifPutLine(gif, line.data(), kSide);
  if (EGifCloseFile(gif, &error) != GIF_OK) return false;
  // Header, screen and its 256 colours; then the image; then the trailer.
  const std::string one = bytesOf(file);
  const std::size_t prefix = 6 + 7 + 3 * 256;
  const std::string image = one.substr(prefix, one.size() - prefix - 1);
  std::ofstream out(file, std::ios::binary);
  out << one.substr(0, prefix);
  for (int i = 0; i < frames; ++i) out << image;
  out << ';';
  return static_cast<bool>(out);
}

bool writePng(const std::string& file, bool noise) {
  nirk::player::Image image;
  image.width = image.height = kSide;
  image.pixels.resize(static_cast<std::size_t>(kSide) * kSide, 0);
  if (noise) {
    std::mt19937 random(7);
    for (std::uint32_t& pixel : image.pixels) pixel = random() & 0xFFFFFF;
  }
  std::string error;
  return nirk::player::writePng(file, image, error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--read") return readOne(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: background_probe WORK_DIR\n");
    return 2;
  }
  const std::string work = argv[1];
  const std::map<std::string, std::string> files = {
      {"gif_200_frames", work + "/background-animation.gif"},
      {"png_flat", work + "/background-flat.png"},
      {"png_noise", work + "/background-noise.png"}};
  // Made once, and kept for the next runs.
  if (access(files.at("gif_200_frames").c_str(), R_OK) != 0 &&
      !writeAnimation(files.at("gif_200_frames"), 200)) {
    return 1;
  }
  if (access(files.at("png_flat").c_str(), R_OK) != 0 && !writePng(files.at("png_flat"), false)) {
    return 1;
  }
  if (access(files.at("png_noise").c_str(), R_OK) != 0 && !writePng(files.at("png_noise"), true)) {
    return 1;
  }
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return 1;
  self[length] = 0;
  for (const auto& [kind, file] : files) {
    const auto figures = bench::childFigures({self, "--read", file});
    if (!figures.count("ms") || figures.at("read") != 1) continue;
    std::printf("background.%s.ms %.3f\n", kind.c_str(), figures.at("ms"));
    std::printf("background.%s.rss_mb %.3f\n", kind.c_str(), figures.at("rss_kb") / 1024);
  }
  return 0;
}
