// The synthesiser: one recipe a sample (assets/pictures/sounds/*.txt) into 8-bit samples.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "pic.h"

namespace pictures {

namespace {

// Turns .txt recipes into .raw files of unsigned 8-bit samples centred on 128. parse_recipe reads
// the text into a list of voices, render_voice makes a voice as floating samples counted from its
// own start, and synthesise places the voices in one mix, fades the ends and scales the peak.
// Random waves draw on seeds worked out from the recipe's seed and the voice's place in the list.
// build_config stands apart and just rewrites the line ends of a text file.
constexpr double rate = 11025.0;
// Samples kept at silence at each end, then faded over as many again: no click.
constexpr int quiet_edge = 64;

// A value that may move: fixed, swept from a to b, or swinging between a and b.
struct moving {
  double a = 0, b = 0, swing_rate = 0;
  // set stays false until a recipe gives the value; render_voice then uses 440 for freq and skips
  // the filter for lp, hp and bp.
  bool sweep = false, set = false;
  // A swing wins over a sweep. It starts at a when t is 0 and reaches b half a swing later: at
  // swing_rate 5, after 0.1 s.
  double at(double t, double sweep_at, double sweep_len) const {
    if (swing_rate > 0)
      return a + (b - a) * (0.5 - 0.5 * std::cos(2 * M_PI * swing_rate * t));
    if (!sweep) return a;
    // Clamping holds a before the sweep and b after it; the floor on the length avoids a division
    // by zero.
    const double u = std::clamp((t - sweep_at) / std::max(sweep_len, 1e-6), 0.0, 1.0);
    // Both ends must be above zero. Halfway from 220 to 880 gives 220 * sqrt(4) = 440.
    return a * std::pow(b / a, u);  // exponential: even in pitch
  }
};

// Times are in seconds from the voice's own start, except at, which counts from the start of the
// sound. A negative dur means until the end of the sound, a negative sweep the whole voice.
struct voice {
  std::string wave = "sin";
  double at = 0, dur = -1, gain = 1;
  moving freq, lp, hp, bp;
  double sweep_at = 0, sweep = -1;
  int harm_k = 0;
  double harm_g = 0;
  // Rates are per second, and zero turns the effect off. vib_depth is a share of the frequency:
  // 0.02 moves it 2 percent either way.
  double vib_rate = 0, vib_depth = 0, am_rate = 0, am_depth = 0, gate_rate = 0, gate_duty = 0;
  double attack = 0.002, hold = 0, decay = 0, release = 0.005, density = 0;
};

struct recipe {
  double length = 0, level = 104;
  unsigned seed = 1;
  std::vector<voice> voices;
};

double note_or_number(const std::string& s, const std::string& where) {
  static const std::map<std::string, double> notes = {
      {"D3", 146.83}, {"F3", 174.61}, {"A3", 220.0}, {"C4", 261.63}, {"E4", 329.63},
      {"G4", 392.0},  {"A4", 440.0},  {"C5", 523.25}, {"E5", 659.25}, {"G5", 783.99},
      {"C6", 1046.5}};
  if (const auto it = notes.find(s); it != notes.end()) return it->second;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  // An empty value, or anything left after the number as in 440Hz, is an error.
  if (end == s.c_str() || *end) fail("bad number '" + s + "' in " + where);
  return v;
}

// 200~400@5 swings between 200 and 400 five times a second, 800>200 sweeps, and A4 stays at 440.
moving parse_moving(const std::string& s, const std::string& where) {
  moving m;
  m.set = true;
  if (const auto tilde = s.find('~'); tilde != std::string::npos) {
    const auto at = s.find('@');
    if (at == std::string::npos) fail("a swing needs @rate: " + where);
    m.a = note_or_number(s.substr(0, tilde), where);
    m.b = note_or_number(s.substr(tilde + 1, at - tilde - 1), where);
    m.swing_rate = note_or_number(s.substr(at + 1), where);
  } else if (const auto gt = s.find('>'); gt != std::string::npos) {
    m.a = note_or_number(s.substr(0, gt), where);
    m.b = note_or_number(s.substr(gt + 1), where);
    m.sweep = true;
  } else {
    m.a = m.b = note_or_number(s, where);
  }
  return m;
}

void parse_pair(const std::string& s, double& x, double& y, const std::string& where) {
  const auto colon = s.find(':');
  if (colon == std::string::npos) fail("expected a:b in " + where);
  x = note_or_number(s.substr(0, colon), where);
  y = note_or_number(s.substr(colon + 1), where);
}

recipe parse_recipe(const std::string& path) {
  recipe r;
  for (const std::string& line : read_lines(path)) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    const std::string where = path + ": " + line;
    if (word == "length") in >> r.length;
    else if (word == "level") in >> r.level;
    else if (word == "seed") in >> r.seed;
    else if (word == "voice") {
      voice v;
      for (std::string kv; in >> kv;) {
        const auto eq = kv.find('=');
        if (eq == std::string::npos) fail("expected key=value in " + where);
        const std::string k = kv.substr(0, eq), val = kv.substr(eq + 1);
        if (k == "wave") v.wave = val;
        else if (k == "at") v.at = note_or_number(val, where);
        else if (k == "dur") v.dur = note_or_number(val, where);
        else if (k == "gain") v.gain = note_or_number(val, where);
        else if (k == "freq") v.freq = parse_moving(val, where);
        else if (k == "lp") v.lp = parse_moving(val, where);
        else if (k == "hp") v.hp = parse_moving(val, where);
        else if (k == "bp") v.bp = parse_moving(val, where);
        else if (k == "sweepat") v.sweep_at = note_or_number(val, where);
        else if (k == "sweep") v.sweep = note_or_number(val, where);
        else if (k == "harm") {
          double kk = 0;
          parse_pair(val, kk, v.harm_g, where);
          v.harm_k = static_cast<int>(kk);
        } else if (k == "vib") parse_pair(val, v.vib_rate, v.vib_depth, where);
        else if (k == "am") parse_pair(val, v.am_rate, v.am_depth, where);
        else if (k == "gate") parse_pair(val, v.gate_rate, v.gate_duty, where);
        else if (k == "attack") v.attack = note_or_number(val, where);
        else if (k == "hold") v.hold = note_or_number(val, where);
        else if (k == "decay") v.decay = note_or_number(val, where);
        else if (k == "release") v.release = note_or_number(val, where);
        else if (k == "density") v.density = note_or_number(val, where);
        else fail("unknown key '" + k + "' in " + where);
      }
      r.voices.push_back(v);
    } else {
      fail("unknown line in " + where);
    }
  }
  // A missing length stays 0 and fails here. At 0.03 s there are 331 samples, more than the 256
  // that the silent edges and fades take.
  if (r.length < 0.03 || r.length > 4.0) fail("length out of 0.03..4 s in " + path);
  if (r.level <= 0 || r.level > 104) fail("level out of 1..104 in " + path);
  return r;
}

// Two one-pole stages: a gentle, stable filter whose corner may move every sample.
struct two_pole {
  // Filter memory carried from sample to sample, so each filter in a voice needs its own object.
  double s1 = 0, s2 = 0;
  double low(double x, double corner) {
    // The corner is held below half the sample rate, at about 4961 Hz. The share a grows with it:
    // about 0.43 at 1000 Hz.
    const double a = 1.0 - std::exp(-2 * M_PI * std::min(corner, rate * 0.45) / rate);
    s1 += a * (x - s1);
    s2 += a * (s1 - s2);
    return s2;
  }
};

std::vector<double> render_voice(const voice& v, double length, unsigned seed) {
  const double dur = v.dur > 0 ? v.dur : length - v.at;
  // A voice that starts after the end gets a negative length here and yields no samples.
  const int n = std::max(0, static_cast<int>(dur * rate));
  std::vector<double> out(static_cast<std::size_t>(n), 0.0);
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> uni(-1.0, 1.0);
  const double sweep_len = v.sweep > 0 ? v.sweep : dur;
  double phase = 0, harm_phase = 0;
  two_pole lp, hp, bp_lo, bp_hi;
  for (int i = 0; i < n; ++i) {
    const double t = i / rate;
    double f = v.freq.set ? v.freq.at(t, v.sweep_at, sweep_len) : 440;
    if (v.vib_rate > 0) f *= 1 + v.vib_depth * std::sin(2 * M_PI * v.vib_rate * t);
    // Adding up the phase in cycles, and not computing it from t, keeps the wave unbroken while f
    // moves.
    phase += f / rate;
    phase -= std::floor(phase);
    harm_phase += f * v.harm_k / rate;
    harm_phase -= std::floor(harm_phase);
    double x = 0;
    if (v.wave == "sin") x = std::sin(2 * M_PI * phase);
    else if (v.wave == "sq") x = phase < 0.5 ? 1 : -1;
    else if (v.wave == "saw") x = 2 * phase - 1;
    else if (v.wave == "tri") x = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    else if (v.wave == "noise") x = uni(gen);
    else if (v.wave == "crackle") {
      // A click comes with chance density / rate a sample: density 50 gives 50 / 11025, or about
      // 50 clicks a second. A second draw picks its sign.
      const double r = (uni(gen) + 1) / 2;
      x = r < v.density / rate ? uni(gen) > 0 ? 1 : -1 : 0;
    } else fail("unknown wave " + v.wave);
    if (v.harm_k > 0) x += v.harm_g * std::sin(2 * M_PI * harm_phase);
    if (v.lp.set) x = lp.low(x, v.lp.at(t, v.sweep_at, sweep_len));
    if (v.hp.set) x -= hp.low(x, v.hp.at(t, v.sweep_at, sweep_len));
    if (v.bp.set) {
      // The band runs from c / 1.5 to c * 1.5: for 900, from 600 to 1350.
      const double c = v.bp.at(t, v.sweep_at, sweep_len);
      x = bp_lo.low(x, c * 1.5);
      x -= bp_hi.low(x, c / 1.5);
    }
    double e = 1;
    // With an attack of 0 this test is false from the first sample, so nothing is divided by zero.
    if (t < v.attack) e = t / v.attack;
    else if (v.decay > 0 && t > v.attack + v.hold) e = std::exp(-(t - v.attack - v.hold) / v.decay);
    // Measured back from the end and multiplied in, so the voice fades out even if its decay is
    // still sounding.
    if (v.release > 0) e *= std::clamp((dur - t) / v.release, 0.0, 1.0);
    if (v.am_rate > 0) e *= 1 - v.am_depth * (0.5 + 0.5 * std::sin(2 * M_PI * v.am_rate * t));
    // gate_duty is the open share of a cycle; the closed part is kept at 15 percent, not cut to
    // silence.
    if (v.gate_rate > 0 && std::fmod(t * v.gate_rate, 1.0) >= v.gate_duty) e *= 0.15;
    out[static_cast<std::size_t>(i)] = x * e * v.gain;
  }
  return out;
}

bytes synthesise(const recipe& r) {
  const int n = static_cast<int>(std::lround(r.length * rate));
  std::vector<double> mix(static_cast<std::size_t>(n), 0.0);
  unsigned seed = r.seed;
  for (const voice& v : r.voices) {
    // The unsigned product may wrap. Putting a new voice in front of others changes their seeds,
    // and so their noise.
    const std::vector<double> part = render_voice(v, r.length, seed++ * 2654435761u);
    const int start = quiet_edge + static_cast<int>(v.at * rate);
    for (std::size_t i = 0; i < part.size(); ++i) {
      const long k = start + static_cast<long>(i);
      // A voice that lasts to the end of the sound overshoots by the 64 samples it was shifted,
      // and those are dropped.
      if (k >= n) break;
      mix[static_cast<std::size_t>(k)] += part[i];
    }
  }
  // Silent edges, a short fade next to them, then the peak brought to the recipe's level.
  for (int i = 0; i < n; ++i) {
    // Distance to the nearer end. At 96 the fade factor is (96 - 64) / 64 = 0.5.
    const int edge = std::min(i, n - 1 - i);
    if (edge < quiet_edge) mix[static_cast<std::size_t>(i)] = 0;
    else if (edge < 2 * quiet_edge)
      mix[static_cast<std::size_t>(i)] *= static_cast<double>(edge - quiet_edge) / quiet_edge;
  }
  // Starting above zero keeps a silent mix from dividing by zero; it comes out as 128 throughout.
  double peak = 1e-9;
  for (double x : mix) peak = std::max(peak, std::abs(x));
  bytes out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    // At level 104 the loudest sample lands on 24 or 232, the limits of the clamp.
    const double s = 128 + r.level * mix[static_cast<std::size_t>(i)] / peak;
    out[static_cast<std::size_t>(i)] =
        static_cast<std::uint8_t>(std::clamp(std::lround(s), 128L - 104, 128L + 104));
  }
  return out;
}

}  // namespace

void build_sounds(const std::string& assets, const std::string& out) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(assets) / "pictures" / "sounds";
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".txt") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files)
    write_file(out + "/" + p.stem().string() + ".raw", synthesise(parse_recipe(p.string())));
}

void build_config(const std::string& assets, const std::string& out) {
  // The sound set-up file is kept with LF in the sources and shipped with CR LF.
  const std::string text = read_text(assets + "/pictures/hmiset.cfg");
  bytes b;
  for (char ch : text) {
    // Old CRs are dropped first, so a source that already has CR LF doesn't end up with CR CR LF.
    if (ch == '\r') continue;
    if (ch == '\n') b.push_back('\r');
    b.push_back(static_cast<std::uint8_t>(ch));
  }
  write_file(out + "/hmiset.cfg", b);
}

}  // namespace pictures
