/*
 * Gives the host tests runs of the zorir program, named-pipe ends served by threads, and helpers
 * that make, read and compare sound, PNG and state data. A run spawns the child with its streams
 * redirected, then waits for it and reads back the files it chose for capture itself. The pipe
 * ends start working in their constructors, so a stream can be fed or collected while the program
 * runs, and their destructors join the threads.
 */
#include "ZorirFixture.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

// Passed on to the child, so variables a test has changed with setenv before the run reach the
// program.
extern char** environ;

namespace plugtest {
namespace {

// ReadSound asks for these tags in this order, which is therefore the order of TSound::Tags; a tag
// missing here is not reported.
const int AllTags[] = {SF_STR_TITLE, SF_STR_COPYRIGHT, SF_STR_SOFTWARE, SF_STR_ARTIST,      SF_STR_COMMENT,
                       SF_STR_DATE,  SF_STR_ALBUM,     SF_STR_LICENSE,  SF_STR_TRACKNUMBER, SF_STR_GENRE};

}  // namespace

TZorirRun::TZorirRun(const std::vector<std::string>& arguments, const TStreams& streams) : FStreams(streams) {
  if (FStreams.Out.empty()) FStreams.Out = FCapture.File("out");
  if (FStreams.Err.empty()) FStreams.Err = FCapture.File("err");
  const std::string program = BinPath("zorir");
  // The pointers refer to `program` and the caller's strings, which outlive the spawn call; the
  // list has to end with a null pointer.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These opens happen in the child before the program starts. If a stream is a named pipe, its
  // open waits there for the other end.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, FStreams.In.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, FStreams.Out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, FStreams.Err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int spawned = posix_spawn(&FPid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns its error instead of setting errno. Throwing here means that an existing
  // TZorirRun has a child to wait for.
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
}

// Call it once: it reaps the child, after which Pid no longer identifies it.
TRun TZorirRun::Wait() {
  int status = 0;
  waitpid(FPid, &status, 0);
  // Only the files in FCapture are read back; a stream the caller directed elsewhere, perhaps into
  // a pipe, comes back as an empty string.
  const bool captured = FStreams.Out == FCapture.File("out");
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, captured ? ReadText(FStreams.Out) : std::string(),
          FStreams.Err == FCapture.File("err") ? ReadText(FStreams.Err) : std::string()};
}

TRun RunZorir(const std::vector<std::string>& arguments, const TStreams& streams) {
  // The temporary keeps its capture folder until the full expression ends, by which time Wait has
  // copied the text into the result.
  return TZorirRun(arguments, streams).Wait();
}

// FThread is declared last in the class, so the path, buffer and stop flag exist before ReadAll
// uses them.
TPipeReader::TPipeReader(std::string path) : FPath(std::move(path)), FThread([this] { ReadAll(); }) {}

// The join makes FBytes readable without a lock, and the joinable check lets the destructor call
// this again after a test has.
const std::string& TPipeReader::Finish() {
  FStop = true;
  if (FThread.joinable()) FThread.join();
  return FBytes;
}

// Opened without waiting, the pipe reads as ended until a writer comes; from then on it ends when the
// writer leaves. A writer that never comes is given up on once Finish is called.
void TPipeReader::ReadAll() {
  const int descriptor = open(FPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return;
  bool writerCame = false;
  char chunk[65536];
  for (;;) {
    pollfd wait{descriptor, POLLIN, 0};
    poll(&wait, 1, 10);
    const ssize_t got = read(descriptor, chunk, sizeof chunk);
    if (got > 0) {
      writerCame = true;
      FBytes.append(chunk, static_cast<size_t>(got));
    } else if (got < 0 && errno == EAGAIN) {
      // EAGAIN means that a writer holds the pipe open but has sent nothing yet. FStop is not
      // consulted in this case, so Finish still waits for a connected writer to leave.
      writerCame = true;
    } else if (got < 0 || writerCame || FStop) {
      break;
    } else {
      // Nobody has opened the pipe for writing yet; the pause keeps the loop from spinning even
      // when poll returns at once.
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  close(descriptor);
}

// The hold is clamped to the stored bytes: 10 bytes held after 4 go out as 4 and then 6, while the
// default sends all 10 without a hold.
TPipeWriter::TPipeWriter(std::string path, std::string bytes, size_t heldAfter)
    : FPath(std::move(path)),
      FBytes(std::move(bytes)),
      FHeldAfter(std::min(heldAfter, FBytes.size())),
      FThread([this] { WriteAll(); }) {}

TPipeWriter::~TPipeWriter() {
  // Without the release, a thread waiting at the hold would never end and the join would block.
  Release();
  FThread.join();
}

void TPipeWriter::Release() {
  // Setting a promise twice throws, so the flag lets a test's own Release be followed by the
  // destructor's.
  if (FReleased) return;
  FReleased = true;
  FRelease.set_value();
}

bool TPipeWriter::Put(int descriptor, size_t from, size_t to) {
  while (from < to) {
    // A write may accept fewer bytes than offered, so the loop continues from where it stopped.
    const ssize_t put = write(descriptor, FBytes.data() + from, to - from);
    if (put <= 0) return false;
    from += static_cast<size_t>(put);
  }
  return true;
}

void TPipeWriter::WriteAll() {
  // This open blocks until a reader opens the pipe, so one has to come before the destructor's
  // join can finish.
  const int descriptor = open(FPath.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0) return;
  const bool whole = Put(descriptor, 0, FHeldAfter);
  FTaken = true;
  if (whole && FHeldAfter < FBytes.size()) {
    FRelease.get_future().wait();
    Put(descriptor, FHeldAfter, FBytes.size());
  }
  // The reader sees the end of the stream only now; during the hold it finds the pipe open but
  // empty.
  close(descriptor);
}

std::string ReadText(const std::string& path) {
  // A file that cannot be opened reads as an empty string, without a test failure.
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are written out before the
// function returns.
void WriteBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<uint8_t> ReadBytes(const std::string& path) {
  const std::string text = ReadText(path);
  return {text.begin(), text.end()};
}

size_t LineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

void WriteSound(const std::string& path, int format, int channels, int rate, const std::vector<float>& samples,
                const std::vector<std::pair<int, std::string>>& tags) {
  SF_INFO info{};
  info.format = format;
  info.channels = channels;
  info.samplerate = rate;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
  for (const auto& [tag, text] : tags) sf_set_string(file, tag, text.c_str());
  // Set before writing, since samples beyond full scale could otherwise wrap around in integer
  // formats.
  sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  // The library counts frames, not samples: 88200 stereo samples are 44100 frames.
  EXPECT_EQ(sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size() / channels)),
            static_cast<sf_count_t>(samples.size() / channels));
  sf_close(file);
}

TSound ReadSound(const std::string& path) {
  TSound sound;
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &sound.Info);
  if (!file) {
    ADD_FAILURE() << path << ": " << sf_strerror(nullptr);
    return sound;
  }
  for (int tag : AllTags)
    if (const char* text = sf_get_string(file, tag)) sound.Tags.emplace_back(tag, text);
  // Streams written through a pipe may not know their length; they are read to their end.
  std::vector<float> block(4096 * static_cast<size_t>(sound.Info.channels));
  // Here too `got` is in frames: 1000 stereo frames append 2000 floats, and 0 ends the loop.
  while (const sf_count_t got = sf_readf_float(file, block.data(), 4096))
    sound.Samples.insert(sound.Samples.end(), block.begin(), block.begin() + got * sound.Info.channels);
  sf_close(file);
  return sound;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  // Comparing bytes tells 0.0 from -0.0 and lets identical NaNs match, unlike ==.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

std::vector<float> LeftOf(const std::vector<float>& stereo) {
  // {1, 2, 3, 4} gives {1, 3}.
  std::vector<float> left(stereo.size() / 2);
  for (size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
  return left;
}

std::vector<float> BothFrom(const std::vector<float>& mono) {
  std::vector<float> stereo(2 * mono.size());
  for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
  return stereo;
}

uint32_t TPicture::Pixel(uint32_t x, uint32_t y) const {
  // The caller keeps x and y within the picture. At width 335, pixel (1, 2) starts at byte (2 *
  // 335 + 1) * 3 = 2013.
  const uint8_t* rgb = Rgb.data() + (static_cast<size_t>(y) * Width + x) * 3;
  return uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
}

TPicture ReadPng(const std::string& path) {
  TPicture picture;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  // Set before the size is computed, because PNG_IMAGE_SIZE depends on it; libpng converts other
  // pixel layouts to these three bytes.
  image.format = PNG_FORMAT_RGB;
  picture.Rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.Rgb.data(), 0, nullptr)) return {};
  // The dimensions are set only after a complete read, so a failure leaves them 0 and loops over
  // the pixels do nothing.
  picture.Width = image.width;
  picture.Height = image.height;
  return picture;
}

std::string WriteReviewPng(const std::string& name, const std::vector<uint32_t>& pixels, uint32_t width) {
  const std::string path = std::string(HOST_TEST_OUTPUT_DIR) + "/" + name;
  std::filesystem::create_directories(HOST_TEST_OUTPUT_DIR);
  std::vector<uint8_t> rgb;
  for (uint32_t pixel : pixels)
    for (int shift : {16, 8, 0}) rgb.push_back(static_cast<uint8_t>(pixel >> shift));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  // The height follows from the count, 18425 pixels at width 335 making 55 rows; the check avoids
  // dividing by zero.
  image.height = width ? static_cast<uint32_t>(pixels.size() / width) : 0;
  image.format = PNG_FORMAT_RGB;
  EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) << path;
  return path;
}

std::string StateBytes(int32_t version, int32_t frequency, int32_t amount) {
  std::string bytes(12, '\0');
  const int32_t fields[3] = {version, frequency, amount};
  // The fields are copied in the machine's byte order; on a little-endian one, 512 becomes 00 02
  // 00 00.
  std::memcpy(bytes.data(), fields, 12);
  return bytes;
}

std::vector<float> QuietSignal(size_t frames) {
  auto signal = TestSignal(frames);
  // A sample at full scale becomes 0.25, which a gain of 2.52 raises to only 0.63.
  for (float& sample : signal) sample *= 0.25f;
  return signal;
}

}  // namespace plugtest
