// A block-based LV2 file processor for the benchmark of the bundle beside other makers' plug-ins: it
// gives every plug-in what an audio engine gives (the URI map, the block length as an option, a buffer
// for each port, atom ports included, which lv2file leaves out), runs a stereo file through in blocks,
// and reports the CPU seconds of the plug-in's run calls alone beside those of the whole program.
//
//   lv2_process IN OUT URI [--block N] [SYMBOL=VALUE]...

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>
#include <sndfile.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

// Size of each atom port's buffer, with the atom's own header included.
constexpr uint32_t AtomBufferBytes = 8192;

// A URI's number is its position here plus one. Entries are only ever appended, so a number once
// given stays valid.
std::deque<std::string> Uris;

// Returns the number of a known URI or appends a new one. The first URI gets 1, the second 2,
// because LV2 reserves 0 for "no URID".
LV2_URID Map(LV2_URID_Map_Handle, const char* uri) {
  const auto found = std::find(Uris.begin(), Uris.end(), uri);
  if (found != Uris.end()) return static_cast<LV2_URID>(found - Uris.begin() + 1);
  Uris.emplace_back(uri);
  return static_cast<LV2_URID>(Uris.size());
}

// The clock counts the CPU time of all the process's threads, so work a plug-in does on threads of
// its own during a run is included, while time spent waiting is not.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// What one pair of CPU clock readings costs with nothing between them: each block's figure holds that much of
// the clock's own time (a reading is a system call of some hundred nanoseconds), the same for every
// plug-in, so it is taken away from the run figure.
double ClockPairSeconds() {
  // A single pair is too short to judge by, so the mean of many is taken.
  constexpr int Pairs = 20000;
  double total = 0;
  for (int pair = 0; pair < Pairs; ++pair) {
    const double started = CpuSeconds();
    total += CpuSeconds() - started;
  }
  return total / Pairs;
}

// Returns the exit code, so that main can report and leave in one statement.
int Fail(const std::string& text) {
  std::fprintf(stderr, "lv2_process: %s\n", text.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return Fail("usage: lv2_process IN OUT URI [--block N] [SYMBOL=VALUE]...");
  uint32_t block = 512;
  std::map<std::string, float> settings;
  // The first three arguments are the two files and the URI. A "--block" without a number after it
  // holds no equals sign and so ends in the error below.
  for (int i = 4; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--block" && i + 1 < argc) {
      // Text that is no number becomes 0 here, which the check after the loop refuses.
      block = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (const size_t equals = argument.find('='); equals != std::string::npos) {
      // A symbol given twice keeps its last value.
      settings[argument.substr(0, equals)] = std::strtof(argument.c_str() + equals + 1, nullptr);
    } else {
      return Fail("cannot read " + argument);
    }
  }
  if (block < 1) return Fail("the block must hold a frame");

  SF_INFO info{};
  SNDFILE* in = sf_open(argv[1], SFM_READ, &info);
  if (!in || info.channels != 2) return Fail(std::string(argv[1]) + ": not a stereo file");

  LilvWorld* world = lilv_world_new();
  lilv_world_load_all(world);
  LilvNode* uri = lilv_new_uri(world, argv[3]);
  const LilvPlugin* plugin = lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), uri);
  if (!plugin) return Fail(std::string("no plug-in ") + argv[3]);

  LV2_URID_Map map{nullptr, Map};
  // The options hold this variable's address, so it must outlive the instance. It is an int32_t
  // because the options declare it as an atom Int, which has 32 bits.
  auto blockLength = static_cast<int32_t>(block);
  const LV2_Options_Option options[] = {
      {LV2_OPTIONS_INSTANCE, 0, Map(nullptr, LV2_BUF_SIZE__maxBlockLength), sizeof blockLength,
       Map(nullptr, LV2_ATOM__Int), &blockLength},
      {LV2_OPTIONS_INSTANCE, 0, Map(nullptr, LV2_BUF_SIZE__nominalBlockLength), sizeof blockLength,
       Map(nullptr, LV2_ATOM__Int), &blockLength},
      {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr},
  };
  const LV2_Feature mapFeature{LV2_URID__map, &map};
  const LV2_Feature optionsFeature{LV2_OPTIONS__options, const_cast<LV2_Options_Option*>(options)};
  // A promise that no run gets more frames than the maximum block length. The loop keeps it by
  // reading at most that many frames at a time.
  const LV2_Feature boundedFeature{LV2_BUF_SIZE__boundedBlockLength, nullptr};
  const LV2_Feature* features[] = {&mapFeature, &optionsFeature, &boundedFeature, nullptr};
  LilvInstance* instance = lilv_plugin_instantiate(plugin, info.samplerate, features);
  if (!instance) return Fail("the plug-in made no instance");

  LilvNode* audioClass = lilv_new_uri(world, LV2_CORE__AudioPort);
  LilvNode* controlClass = lilv_new_uri(world, LV2_CORE__ControlPort);
  LilvNode* inputClass = lilv_new_uri(world, LV2_CORE__InputPort);
  LilvNode* atomClass = lilv_new_uri(world, LV2_ATOM__AtomPort);
  LilvNode* cvClass = lilv_new_uri(world, LV2_CORE__CVPort);
  const uint32_t ports = lilv_plugin_get_num_ports(plugin);
  // Sized once for all ports, because the plug-in keeps pointers to its elements and a later
  // resize could move them.
  std::vector<float> controls(ports, 0);
  std::vector<float> minimum(ports), maximum(ports), defaults(ports);
  lilv_plugin_get_port_ranges_float(plugin, minimum.data(), maximum.data(), defaults.data());
  // Growing the outer vector moves the inner ones, which keep their heap buffers, so pointers
  // already connected stay valid.
  std::vector<std::vector<float>> audioIn, audioOut;
  std::deque<std::vector<float>> cv;
  std::deque<std::vector<uint8_t>> atoms;
  std::vector<std::pair<LV2_Atom_Sequence*, bool>> sequences;  // with whether the plug-in reads it
  const LV2_URID sequenceType = Map(nullptr, LV2_ATOM__Sequence);
  const LV2_URID chunkType = Map(nullptr, LV2_ATOM__Chunk);
  for (uint32_t index = 0; index < ports; ++index) {
    const LilvPort* port = lilv_plugin_get_port_by_index(plugin, index);
    const bool input = lilv_port_is_a(plugin, port, inputClass);
    if (lilv_port_is_a(plugin, port, audioClass)) {
      auto& channels = input ? audioIn : audioOut;
      if (channels.size() == 2) return Fail("more than two audio ports on a side");
      channels.emplace_back(block);
      lilv_instance_connect_port(instance, index, channels.back().data());
    } else if (lilv_port_is_a(plugin, port, controlClass)) {
      const char* symbol = lilv_node_as_string(lilv_port_get_symbol(plugin, port));
      const auto setting = settings.find(symbol);
      // A value from the command line wins over the port's default. A default that is NaN, as lilv
      // reports a missing one, becomes 0.
      controls[index] =
          setting != settings.end() ? setting->second : (std::isnan(defaults[index]) ? 0 : defaults[index]);
      // Used settings are removed, so whatever is left after the loop names no control port of the
      // plug-in and stops the program.
      if (setting != settings.end()) settings.erase(setting);
      lilv_instance_connect_port(instance, index, &controls[index]);
    } else if (lilv_port_is_a(plugin, port, atomClass)) {
      atoms.emplace_back(AtomBufferBytes);
      sequences.emplace_back(reinterpret_cast<LV2_Atom_Sequence*>(atoms.back().data()), input);
      lilv_instance_connect_port(instance, index, atoms.back().data());
    } else if (lilv_port_is_a(plugin, port, cvClass)) {
      // Zeros for a whole block, so a CV input reads as a constant 0.
      cv.emplace_back(block, 0.0f);
      lilv_instance_connect_port(instance, index, cv.back().data());
    } else {
      lilv_instance_connect_port(instance, index, nullptr);
    }
  }
  if (!settings.empty()) return Fail("the plug-in has no control port " + settings.begin()->first);
  if (audioIn.size() != 2 || audioOut.size() != 2) return Fail("the plug-in is not stereo in and out");

  // The copy gives the output file the input's sample rate, channel count and format.
  SF_INFO outInfo = info;
  SNDFILE* out = sf_open(argv[2], SFM_WRITE, &outInfo);
  if (!out) return Fail(std::string(argv[2]) + ": cannot write");
  lilv_instance_activate(instance);
  std::vector<float> interleaved(2 * static_cast<size_t>(block));
  const double clockPair = ClockPairSeconds();
  double runSeconds = 0;
  double blocks = 0;
  // The last block may be short: with blocks of 512, a file of 1200 frames gives runs of 512, 512
  // and 176. A read of 0 frames ends the loop.
  while (const sf_count_t frames = sf_readf_float(in, interleaved.data(), block)) {
    for (sf_count_t frame = 0; frame < frames; ++frame) {
      audioIn[0][frame] = interleaved[2 * frame];
      audioIn[1][frame] = interleaved[2 * frame + 1];
    }
    // An empty sequence to read, the whole buffer to write into.
    for (auto& [sequence, input] : sequences) {
      // Set again before every run, because a plug-in replaces an output port's type and size with
      // those of the sequence it wrote.
      sequence->atom.type = input ? sequenceType : chunkType;
      // An atom's size leaves out its own 8-byte header. An input therefore says 8, the sequence
      // body without events, and an output 8192 - 8 = 8184 bytes of room.
      sequence->atom.size = input ? sizeof(LV2_Atom_Sequence_Body) : AtomBufferBytes - sizeof(LV2_Atom);
      sequence->body.unit = 0;
      sequence->body.pad = 0;
    }
    // Only the run call stands between the two readings, so file access and the interleaving stay
    // out of the figure.
    const double started = CpuSeconds();
    lilv_instance_run(instance, static_cast<uint32_t>(frames));
    runSeconds += CpuSeconds() - started;
    ++blocks;
    for (sf_count_t frame = 0; frame < frames; ++frame) {
      interleaved[2 * frame] = audioOut[0][frame];
      interleaved[2 * frame + 1] = audioOut[1][frame];
    }
    sf_writef_float(out, interleaved.data(), frames);
  }
  // Deactivation pairs with the activation before the loop and must come before the instance is
  // freed. The world goes last, after the nodes made from it.
  lilv_instance_deactivate(instance);
  lilv_instance_free(instance);
  sf_close(out);
  sf_close(in);
  for (LilvNode* node : {uri, audioClass, controlClass, inputClass, atomClass, cvClass}) lilv_node_free(node);
  lilv_world_free(world);
  // Each block added one clock pair to the sum. At 500 ns a pair, 10000 blocks would take 0.005 s
  // off the run figure.
  std::printf("run %.3f CPU-s (the clock's own %.3f taken away)\n", runSeconds - blocks * clockPair,
              blocks * clockPair);
  return 0;
}
