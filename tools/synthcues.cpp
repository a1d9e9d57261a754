// Synthesises the game's sound cues as 16-bit mono WAV files:
// synthcues <out-folder>. Every cue is made from a few partials with
// envelopes, so it is short, distinct and peaks below full scale.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A fixed-seed linear congruential generator, made fresh for each cue, so every run writes the
// same files. Next keeps the top 24 bits (0 to 16777215), divides by 2^23 and subtracts 1, giving
// values in [-1, 1).
struct Noise {
  uint32_t state = 0x12345678u;
  double Next() {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) / 8388608.0 - 1.0;
  }
};

using Voice = std::function<double(double t, Noise& noise)>;

// A tone gliding from f0 to f1 with an attack and exponential decay.
Voice Tone(double f0, double f1, double start, double length, double decay, double level,
           int harmonics = 1) {
  // The lambda copies what it captures and cannot change those copies, so the running phase lives
  // behind a shared pointer. Adding each sample's step makes a glide change pitch without a jump
  // in the wave.
  auto phase = std::make_shared<double>(0.0);
  return [=](double t, Noise&) {
    // Outside its window a voice returns silence without advancing its phase.
    if (t < start || t > start + length) return 0.0;
    double u = (t - start) / length;
    double f = f0 + (f1 - f0) * u;
    *phase += 2 * kPi * f / kRate;
    // A 4 ms linear attack times an exponential decay: with decay 18, at 0.1 s the envelope is
    // exp(-1.8), about 0.165.
    double env = std::min(1.0, (t - start) / 0.004) * std::exp(-decay * (t - start));
    double v = 0;
    // Harmonic h is weighted 1/h², so three harmonics weigh 1, 0.25 and about 0.111.
    for (int h = 1; h <= harmonics; ++h) v += std::sin(*phase * h) / (h * h);
    return v * env * level;
  };
}

// Noise through a one-pole low-pass whose corner moves from c0 to c1.
Voice Whoosh(double start, double length, double c0, double c1, double level) {
  auto lp = std::make_shared<double>(0.0);
  return [=](double t, Noise& noise) {
    if (t < start || t > start + length) return 0.0;
    double u = (t - start) / length;
    double corner = c0 + (c1 - c0) * u;
    // One-pole coefficient: a corner of 3000 Hz gives a = 1 − exp(−0.427), about 0.348, and lower
    // corners smooth the noise more.
    double a = 1 - std::exp(-2 * kPi * corner / kRate);
    *lp += a * (noise.Next() - *lp);
    // A half sine is zero at both ends and peaks halfway through.
    double env = std::sin(kPi * u);
    return *lp * env * level;
  };
}

struct Cue {
  std::string name;
  double seconds;
  std::vector<Voice> voices;
};

bool WriteWav(const std::string& path, const std::vector<double>& samples) {
  // Starting the peak above zero keeps a silent cue from dividing by zero.
  double peak = 1e-9;
  for (double s : samples) peak = std::max(peak, std::fabs(s));
  // Scales the loudest sample to 0.7 of full scale: a peak of 1.4 gives a gain of 0.5.
  double gain = 0.7 / peak;  // leave headroom: never clips
  std::vector<int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    pcm[i] = static_cast<int16_t>(std::lround(samples[i] * gain * 32767.0));
  }
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // Two bytes per 16-bit mono sample.
  uint32_t data = static_cast<uint32_t>(pcm.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size counts the 36 header bytes after this field plus the data.
  u32(36 + data);
  out.write("WAVEfmt ", 8);
  // A 16-byte format chunk: PCM (1), one channel, the rate, a byte rate of rate × 2, two-byte
  // blocks and 16 bits.
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(data);
  out.write(reinterpret_cast<const char*>(pcm.data()), data);
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: synthcues <out-folder>\n");
    return 2;
  }
  std::string folder = argv[1];
  std::vector<Cue> cues = {
      {"SndDrop", 0.22, {Tone(140, 55, 0, 0.22, 18, 1.0, 3), Whoosh(0, 0.05, 3000, 600, 0.4)}},
      {"DropHard", 0.30, {Tone(100, 40, 0, 0.30, 12, 1.0, 4), Whoosh(0, 0.08, 2500, 400, 0.5)}},
      {"GameOver",
       1.10,
       {Tone(523.25, 523.25, 0.00, 0.30, 6, 0.8, 3), Tone(392.00, 392.00, 0.28, 0.30, 6, 0.8, 3),
        Tone(311.13, 311.13, 0.56, 0.54, 4, 0.9, 3)}},
      {"RowBlink", 0.07, {Tone(1320, 1320, 0, 0.07, 45, 1.0, 2)}},
      {"MovePiece", 0.04, {Tone(900, 700, 0, 0.04, 90, 1.0, 2)}},
      {"FlipPiece", 0.08, {Tone(660, 990, 0, 0.08, 35, 1.0, 2)}},
      {"FlipBoard", 0.50, {Whoosh(0, 0.50, 300, 2500, 1.0), Tone(220, 330, 0, 0.5, 5, 0.25)}},
      {"LevelUp",
       0.70,
       {Tone(523.25, 523.25, 0.00, 0.18, 10, 0.8, 2), Tone(659.25, 659.25, 0.12, 0.18, 10, 0.8, 2),
        Tone(783.99, 783.99, 0.24, 0.18, 10, 0.8, 2), Tone(1046.5, 1046.5, 0.36, 0.34, 7, 0.9, 2)}},
      {"BoardCleared",
       0.90,
       {Tone(523.25, 523.25, 0, 0.9, 4, 0.6, 2), Tone(659.25, 659.25, 0.05, 0.85, 4, 0.6, 2),
        Tone(783.99, 783.99, 0.10, 0.80, 4, 0.6, 2), Tone(1567.98, 1567.98, 0.15, 0.75, 6, 0.3)}},
  };
  for (Cue& cue : cues) {
    Noise noise;
    // For example 0.22 s × 44100 gives 9702 samples.
    size_t n = static_cast<size_t>(cue.seconds * kRate);
    std::vector<double> samples(n);
    for (size_t i = 0; i < n; ++i) {
      double t = static_cast<double>(i) / kRate;
      double v = 0;
      for (auto& voice : cue.voices) v += voice(t, noise);
      // A short fade at the end avoids a click.
      double tail = std::min(1.0, (cue.seconds - t) / 0.005);
      samples[i] = v * tail;
    }
    std::string path = folder + "/" + cue.name + ".wav";
    // The program stops at the first cue it cannot write, and files already written stay.
    if (!WriteWav(path, samples)) {
      std::fprintf(stderr, "synthcues: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
