// Music recipes: the menu and race loops, written as note lists over a chord progression and
// rendered with the synthesiser.
#include <cmath>

#include "content/sound/sound_bank.h"
#include "content/sound/synth.h"

namespace dm::content::recipes {
using namespace synth;

namespace {

// Root notes (MIDI) and minor/major flags of A minor's i - VI - III - VII.
struct Chord {
  int root;
  bool minor;
};
constexpr Chord kProgression[] = {{57, true}, {53, false}, {48, false}, {55, false}};

void Note(Buffer& b, double start, double length, int midi, Wave w, float gain, Envelope env) {
  Tone t;
  t.start = start;
  t.duration = length;
  t.freq = NoteHz(midi);
  t.wave = w;
  t.gain = gain;
  t.env = env;
  b.AddTone(t);
}

// Eight bars over the progression twice. BEAT in seconds; DRIVE picks the race arrangement.
std::vector<float> Song(double beat, bool drive) {
  const int bars = 8;
  Buffer b(bars * 4 * beat, true);
  std::uint32_t seed = drive ? 7 : 3;
  const int leadSteps[] = {0, 2, 4, 7, 4, 2, 7, 9};
  for (int bar = 0; bar < bars; ++bar) {
    const Chord c = kProgression[bar % 4];
    const double t0 = bar * 4 * beat;
    const int third = c.minor ? 3 : 4;
    // Pad: the triad held over the bar.
    for (int iv : {0, third, 7}) {
      Note(b, t0, 4 * beat, c.root + 12 + iv, Wave::Triangle, drive ? 0.06f : 0.09f, {0.08f, 0.3f, 0.7f, 0.3f});
    }
    // Bass: eighths on the root (race) or root and fifth on the beat (menu).
    if (drive) {
      for (int e = 0; e < 8; ++e) {
        Note(b, t0 + e * beat / 2, beat / 2 * 0.9, c.root - 12 + ((e == 6) ? 7 : 0), Wave::Saw, 0.22f,
             {0.004f, 0.05f, 0.6f, 0.03f});
      }
    } else {
      for (int q = 0; q < 4; ++q) {
        Note(b, t0 + q * beat, beat * 0.95, c.root - 12 + ((q & 1) ? 7 : 0), Wave::Triangle, 0.3f,
             {0.005f, 0.1f, 0.6f, 0.08f});
      }
    }
    // Lead: an arpeggio through the chord's scale tones, varied by bar.
    const int steps = drive ? 8 : 4;
    for (int k = 0; k < steps; ++k) {
      seed = seed * 1103515245u + 12345u;
      int pick = leadSteps[(k + bar + static_cast<int>((seed >> 16) % 3)) % 8];
      int note = c.root + 24 + (c.minor && pick == 4 ? 3 : pick);
      double len = 4 * beat / steps;
      if ((seed >> 20) % 5 == 0) continue;  // a rest now and then
      Note(b, t0 + k * len, len * 0.8, note, drive ? Wave::Square : Wave::Sine, drive ? 0.07f : 0.12f,
           {0.005f, 0.08f, 0.5f, 0.06f});
    }
    // Drums.
    for (int q = 0; q < 4; ++q) {
      double t = t0 + q * beat;
      if (drive || q % 2 == 0) b.AddKick(t, 0.55f);
      if (q % 2 == 1) b.AddSnare(t, drive ? 0.3f : 0.18f, 1000 + bar * 4 + q);
      b.AddHat(t + beat / 2, 0.08f, 2000 + bar * 4 + q);
      if (drive) b.AddHat(t, 0.06f, 3000 + bar * 4 + q);
    }
  }
  b.Normalize(0.7f);
  return b.samples();
}

}  // namespace

std::vector<float> MusicMenu() { return Song(60.0 / 100.0, false); }
std::vector<float> MusicRace() { return Song(60.0 / 140.0, true); }

}  // namespace dm::content::recipes
