#!/usr/bin/python3
"""Writes the game's three themes as General MIDI files: the menu theme and two play themes.

Each theme is a chord progression played in sections (intro, verse, chorus, bridge, chorus,
outro); its parts (bass, chords, arpeggio, lead, drums) are written from the progression by a
seeded random walk over the scale, so the same script always writes the same notes.
  /usr/bin/python3 tools/music/compose.py OUTDIR
"""
import random
import sys
from pathlib import Path

import mido

TICKS = 480  # a beat

# Semitones of the scale degrees from the key's root.
MINOR = [0, 2, 3, 5, 7, 8, 10]
MAJOR = [0, 2, 4, 5, 7, 9, 11]

# General MIDI drums (channel 10).
KICK, SNARE, CLAP, HAT, OPEN_HAT, CRASH, TOM_LOW, TOM_HIGH, RIDE = 36, 38, 39, 42, 46, 49, 45, 50, 51


class Song:
    def __init__(self, tempo, seed):
        self.tempo = tempo
        self.rng = random.Random(seed)
        self.notes = {}  # channel -> list of (start tick, length ticks, pitch, velocity)
        self.programs = {}

    def part(self, channel, program):
        self.programs[channel] = program
        self.notes.setdefault(channel, [])

    def note(self, channel, start, length, pitch, velocity):
        self.notes[channel].append((int(start), max(1, int(length)), int(pitch), max(1, min(127, int(velocity)))))

    def save(self, path):
        mid = mido.MidiFile(ticks_per_beat=TICKS)
        meta = mido.MidiTrack()
        meta.append(mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(self.tempo), time=0))
        mid.tracks.append(meta)
        for channel, notes in sorted(self.notes.items()):
            track = mido.MidiTrack()
            if channel != 9:
                track.append(mido.Message("program_change", channel=channel, program=self.programs[channel], time=0))
            track.append(mido.Message("control_change", channel=channel, control=91, value=50, time=0))  # reverb
            events = []
            for start, length, pitch, velocity in notes:
                events.append((start, 1, mido.Message("note_on", channel=channel, note=pitch, velocity=velocity)))
                events.append((start + length, 0, mido.Message("note_off", channel=channel, note=pitch, velocity=0)))
            events.sort(key=lambda e: (e[0], e[1]))
            now = 0
            for tick, _, message in events:
                message.time = tick - now
                now = tick
                track.append(message)
            mid.tracks.append(track)
        mid.save(path)

    def seconds(self):
        end = max(s + l for notes in self.notes.values() for s, l, _, _ in notes)
        return end / TICKS * 60 / self.tempo


def chord(root, scale, degree, size=3):
    """Pitches of the chord on `degree` (0-based) of the scale, stacked in thirds."""
    out = []
    for k in range(size):
        d = degree + 2 * k
        out.append(root + scale[d % 7] + 12 * (d // 7))
    return out


def melody_phrase(song, root, scale, degrees, beats, density):
    """A phrase of (beat offset, beats long, pitch) walking the scale near the chords' tones."""
    phrase = []
    at = 0.0
    step = song.rng.randrange(0, 7)
    while at < beats:
        length = song.rng.choice([0.5, 0.5, 1, 1, 1.5, 2] if density < 0.6 else [0.25, 0.5, 0.5, 0.5, 1])
        length = min(length, beats - at)
        bar_chord = degrees[int(at // 4) % len(degrees)]
        if song.rng.random() < 0.45:
            step = bar_chord + song.rng.choice([0, 2, 4])  # a chord tone
        else:
            step += song.rng.choice([-2, -1, -1, 1, 1, 2])
        step = max(-2, min(11, step))
        if song.rng.random() < density:
            pitch = root + 12 + scale[step % 7] + 12 * (step // 7)
            phrase.append((at, length, pitch))
        at += length
    return phrase


def compose(song, root, scale, progression, sections, parts, drums_style):
    """Writes every section of the song, bar by bar; `sections` is a list of (name, bars)."""
    bar = 0
    # One phrase for verses and one for choruses, so they come back recognisably.
    bars_per_phrase = 4 * len(progression)
    verse = melody_phrase(song, root, scale, progression, bars_per_phrase, 0.7)
    chorus = melody_phrase(song, root, scale, progression, bars_per_phrase, 0.85)
    for name, bars in sections:
        for b in range(bars):
            degree = progression[b % len(progression)]
            start = (bar + b) * 4 * TICKS
            tones = chord(root, scale, degree, 4 if "seventh" in parts else 3)
            loud = name in ("chorus", "outro")
            quiet = name in ("intro", "bridge")
            # Bass: the root on each beat, or in eighths when driving.
            if "bass" in parts:
                ch, rhythm = parts["bass"]
                low = tones[0] - 24
                if rhythm == "eighths" and not quiet:
                    for e in range(8):
                        song.note(ch, start + e * TICKS // 2, TICKS // 2 - 20, low + (12 if e % 4 == 3 else 0), 92)
                else:
                    for q in range(0, 4, 2 if quiet else 1):
                        song.note(ch, start + q * TICKS, TICKS * (2 if quiet else 1) - 30, low, 80)
            if "pad" in parts:
                ch = parts["pad"]
                for p in tones:
                    song.note(ch, start, 4 * TICKS - 10, p, 55 if quiet else 68)
            if "stabs" in parts and not quiet:
                ch = parts["stabs"]
                for hit in (0, 1.5, 3):
                    for p in tones:
                        song.note(ch, start + hit * TICKS, TICKS // 2, p + 12, 78 if loud else 66)
            if "arp" in parts and name != "intro":
                ch, speed = parts["arp"]
                steps = 8 if speed == "eighths" else 16
                for e in range(steps):
                    p = tones[e % len(tones)] + 12 * (1 + (e // len(tones)) % 2)
                    song.note(ch, start + e * 4 * TICKS // steps, 4 * TICKS // steps - 10, p, 58 + (10 if e % 4 == 0 else 0))
            if "lead" in parts and name in ("verse", "chorus", "outro"):
                ch = parts["lead"]
                phrase = chorus if name != "verse" else verse
                offset = (b % len(progression)) * 4
                for at, length, pitch in phrase:
                    if offset <= at < offset + 4:
                        # An octave up in the loud sections, kept out of the top register.
                        lift = (12 if loud else 0) - (12 if pitch > root + 36 else 0)
                        song.note(ch, start + (at - offset) * TICKS, length * TICKS - 15, pitch + lift, 96 if loud else 84)
            drums(song, start, drums_style, name, b == bars - 1)
        bar += bars
    # A last chord to end on.
    end = bar * 4 * TICKS
    for p in chord(root, scale, progression[0]):
        for ch in [c for c in (parts.get("pad"), parts.get("stabs")) if c is not None]:
            song.note(ch, end, 4 * TICKS, p, 70)
    if "bass" in parts:
        song.note(parts["bass"][0], end, 4 * TICKS, chord(root, scale, progression[0])[0] - 24, 80)
    song.note(9, end, TICKS, CRASH, 100)


def drums(song, start, style, section, fill):
    if style is None:
        return
    d = 9
    if section == "intro":
        if style != "soft":
            for q in range(4):
                song.note(d, start + q * TICKS, TICKS // 4, HAT, 50)
        return
    if style == "soft":
        song.note(d, start, TICKS // 2, KICK, 70)
        song.note(d, start + 2 * TICKS, TICKS // 2, SNARE if section != "bridge" else CLAP, 52)
        for e in range(4):
            song.note(d, start + e * TICKS, TICKS // 4, RIDE, 40)
        return
    for q in range(4):
        kick = q in (0, 2) if style == "rock" else True
        if kick:
            song.note(d, start + q * TICKS, TICKS // 4, KICK, 100)
        if q in (1, 3):
            song.note(d, start + q * TICKS, TICKS // 4, SNARE, 96)
    if style == "rock":
        song.note(d, start + int(2.5 * TICKS), TICKS // 4, KICK, 86)
    for e in range(8):
        hat = OPEN_HAT if (style == "dance" and e % 2 == 1) else HAT
        song.note(d, start + e * TICKS // 2, TICKS // 4, hat, 62 + (14 if e % 2 == 0 else 0))
    if section == "chorus" and start % (16 * TICKS) == 0:
        song.note(d, start, TICKS, CRASH, 92)
    if fill:
        for s, tom in enumerate([TOM_HIGH, TOM_HIGH, TOM_LOW, TOM_LOW]):
            song.note(d, start + 3 * TICKS + s * TICKS // 4, TICKS // 4, tom, 90)


def menu_theme():
    # Calm and wide: electric piano, strings and a soft beat, in D major at 92 beats a minute.
    song = Song(92, seed=11)
    song.part(0, 4)    # electric piano: the tune
    song.part(1, 48)   # strings
    song.part(2, 33)   # finger bass
    song.part(3, 46)   # harp arpeggio
    song.part(9, 0)
    compose(song, 62 - 12, MAJOR, [0, 4, 5, 3], [("intro", 4), ("verse", 8), ("chorus", 8), ("bridge", 4),
                                                 ("chorus", 8), ("outro", 4)],
            {"lead": 0, "pad": 1, "bass": (2, "quarters"), "arp": (3, "eighths")}, "soft")
    return song


def play_theme_1():
    # Driving: overdriven guitar chords, picked bass in eighths, a rock beat; E minor at 140.
    song = Song(140, seed=23)
    song.part(0, 30)   # distortion guitar: the tune
    song.part(1, 29)   # overdriven guitar chords
    song.part(2, 34)   # picked bass
    song.part(3, 81)   # saw lead arpeggio
    song.part(9, 0)
    compose(song, 64 - 12, MINOR, [0, 5, 2, 6], [("intro", 4), ("verse", 8), ("chorus", 8), ("verse", 8),
                                                 ("bridge", 4), ("chorus", 8), ("outro", 4)],
            {"lead": 0, "stabs": 1, "bass": (2, "eighths"), "arp": (3, "sixteenths")}, "rock")
    return song


def play_theme_2():
    # Electronic: synth bass, square lead, sixteenth arpeggio and a four-on-the-floor beat; A minor at 128.
    song = Song(128, seed=37)
    song.part(0, 80)   # square lead
    song.part(1, 89)   # warm pad
    song.part(2, 38)   # synth bass
    song.part(3, 84)   # charang arpeggio
    song.part(9, 0)
    compose(song, 57, MINOR, [0, 3, 5, 4], [("intro", 4), ("verse", 8), ("chorus", 8), ("bridge", 4),
                                            ("verse", 8), ("chorus", 8), ("outro", 4)],
            {"lead": 0, "pad": 1, "bass": (2, "eighths"), "arp": (3, "sixteenths"), "seventh": True}, "dance")
    return song


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    for name, make in (("menu_theme", menu_theme), ("level_music", play_theme_1), ("level_music2", play_theme_2)):
        song = make()
        song.save(out / f"{name}.mid")
        print(f"{name}: {song.seconds():.1f} s")


if __name__ == "__main__":
    main()
