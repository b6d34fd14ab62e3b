#!/bin/sh
# Synthesises the game's sounds: sounds.sh SOX OUTDIR. Effects are mono 22.05 kHz WAV; the music is
# a 32 s Ogg loop of plucked chords. Nothing is recorded, everything is made from sox's generators.
set -e
SOX="$1"
OUT="$2"
mkdir -p "$OUT"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

fx() {  # fx NAME sox-effects...
    name="$1"
    shift
    "$SOX" -q -n -r 22050 -c 1 -b 16 "$OUT/$name.wav" "$@"
}

# A chord or arpeggio: each note in its own channel, delayed, then mixed down.
arp() {  # arp NAME LENGTH STEP NOTE...
    name="$1" length="$2" step="$3"
    shift 3
    synth="" delays="" t=0
    for note in "$@"; do
        synth="$synth pluck $note"
        delays="$delays $t"
        t=$(awk "BEGIN { print $t + $step }")
    done
    # shellcheck disable=SC2086
    "$SOX" -q -n -r 22050 -b 16 "$OUT/$name.wav" synth "$length" $synth delay $delays remix - \
        trim 0 "$length" fade 0 "$length" 0.3 norm -3
}

# Steps: a soft thump with a gap, repeated.
steps() {  # steps NAME COUNT GAP LOWPASS
    fx "$1" synth 0.07 brownnoise fade 0 0.07 0.06 vol 0.5 lowpass "$4" pad 0 "$3" repeat "$(($2 - 1))" norm -6
}

# The interface.
fx button synth 0.1 sine 1100-700 fade 0 0.1 0.08 norm -4
arp right 0.6 0.09 C6 E6 G6
fx wrong synth 0.45 square 220-140 vol 0.5 lowpass 1100 fade 0 0.45 0.15 norm -6
arp victory 1.5 0.12 C5 E5 G5 C6 E6 G6
fx fail synth 1.2 sawtooth 330-190 vol 0.5 lowpass 900 tremolo 5 40 fade 0.02 1.2 0.4 norm -5

# Rewards of the end screens and the home. Each is made of short parts in the temporary folder.
part() {  # part FILE sox-effects...
    file="$1"
    shift
    "$SOX" -q -n -r 22050 -c 1 -b 16 "$TMP/$file.wav" "$@"
}
# An outfit granted: two short brassy calls and a long bright chord with a pluck on top.
part win1 synth 0.13 sawtooth G4 sawtooth G5 remix - lowpass 2400 lowpass 3200 fade 0.006 0.13 0.04 pad 0 0.03
part win2 synth 0.9 sawtooth C5 sawtooth E5 sawtooth G5 sawtooth C6 remix - lowpass 2800 lowpass 3600 \
    tremolo 6 15 fade 0.01 0.9 0.5
"$SOX" -q "$TMP/win1.wav" "$TMP/win1.wav" "$TMP/win2.wav" "$TMP/win-calls.wav" pad 0 0.3
arp win-top 1.2 0.05 C7 E7 G7
"$SOX" -q "$OUT/win-top.wav" "$TMP/win-top.wav" pad 0.32 0 vol 0.6
rm -f "$OUT/win-top.wav"
"$SOX" -q -m "$TMP/win-calls.wav" "$TMP/win-top.wav" "$OUT/win.wav" fade 0 1.52 0.4 norm -3
# A piece placed in the home: a soft rising pop, then a little sparkle.
part get1 synth 0.09 sine 260-820 fade 0.004 0.09 0.07
arp get-sparkle 0.5 0.05 E7 G7 B7
"$SOX" -q "$TMP/get1.wav" -v 0.5 "$OUT/get-sparkle.wav" "$TMP/get-seq.wav"
"$SOX" -q "$TMP/get-seq.wav" "$OUT/get.wav" fade 0 0.58 0.25 norm -4
rm -f "$OUT/get-sparkle.wav"
# A door unlocking: the key turns in two clicks, then a chime rings out.
part click synth 0.018 whitenoise band 3200 1200 fade 0 0.018 0.012 pad 0 0.09
part chime synth 1.1 sine 1568 sine 2093 sine 3136 remix - fade l 0.004 1.1 1.05
"$SOX" -q "$TMP/click.wav" "$TMP/click.wav" "$TMP/chime.wav" "$OUT/unlock.wav" norm -5

# The first story.
steps 1001a 5 0.22 700                                                # Nora's steps
fx 1001b synth 0.5 sine 160-560 tremolo 14 50 fade 0 0.5 0.25 norm -4  # the mayor's jump: a boing
fx 1001c synth 0.8 sine 210 sine 214 remix - tremolo 5 30 fade 0.1 0.8 0.3 norm -6  # hmm...
fx 1001d synth 0.6 sine 620 tremolo 13 80 fade 0 0.6 0.2 norm -6      # a nervous wobble
arp 1001e 0.9 0.08 E6 B6                                               # an idea
steps 1001f 4 0.3 450                                                  # Ben's slippers
fx 1002a synth 0.9 pinknoise vol 0.5 lowpass 600 fade q 0.25 0.9 0.55 norm -8  # a sigh
fx 1002b synth 1.4 whitenoise vol 0.5 band 1400 700 tremolo 17 60 fade 0.1 1.4 0.4 norm -8  # watering
arp 1002c 0.9 0.08 G6 D7                                               # an idea
fx 1002d synth 1.0 sine 520-340 tremolo 6 30 fade 0 1.0 0.4 norm -6    # a sheepish "aww"
fx 1003a synth 0.7 sawtooth 110-78 vol 0.5 lowpass 500 tremolo 8 60 fade 0 0.7 0.3 norm -6  # a smell
fx 1003b synth 0.35 sine 400-1250 fade 0 0.35 0.1 norm -5              # surprise
fx 1003c synth 0.025 whitenoise vol 0.5 highpass 2800 fade 0 0.025 0.02 pad 0 0.06 repeat 9 norm -8  # nibbling
arp 1003e 1.2 0.03 C5 E5 G5 C6                                         # a cheerful chord

# The side story of Woocraft.
fx 1016a synth 0.04 sine 950 fade 0 0.04 0.03 pad 0 0.3 repeat 3 norm -6  # wooden marching
arp 1016b 0.9 0.08 D6 A6                                               # an idea
fx 1016c synth 0.08 sine 170 fade 0 0.08 0.07 pad 0 0.17 repeat 2 norm -3  # knocks
fx 1017a synth 0.8 sawtooth 115-170 tremolo 24 70 vol 0.5 lowpass 1400 fade 0.05 0.8 0.2 norm -8  # a creaking lid
arp 1017b 0.7 0.14 G5 C6                                               # ta-da
fx 1017c synth 0.035 sine 1500 fade 0 0.035 0.03 pad 0 0.22 repeat 4 norm -8  # light taps
fx 1018a synth 1.5 sine 440 sine 880 sine 1320 remix - fade 0 1.5 1.45 norm -4  # the tower bell

# Each story's own sounds, one file per story (art/sounds/<story>.sh), made with the helpers above.
for story in "$(dirname "$0")"/sounds/*.sh; do
    [ -e "$story" ] || continue
    # shellcheck disable=SC1090
    . "$story"
done

# The music: four chords of two seconds, played as a rising and then a falling arpeggio.
bar() {  # bar FILE BASS NOTE... (eight notes, a quarter of a second apart, the bass on 1 and 3)
    file="$1" bass="$2"
    shift 2
    synth="pluck $bass pluck $bass"
    for note in "$@"; do synth="$synth pluck $note"; done
    # shellcheck disable=SC2086
    "$SOX" -q -n -r 22050 -b 16 "$TMP/$file.wav" synth 2 $synth \
        delay 0 1 0 0.25 0.5 0.75 1 1.25 1.5 1.75 remix - trim 0 2 norm -6
}
bar c1 C3 C4 E4 G4 C5 E5 G5 E5 C5
bar a1 A2 A3 C4 E4 A4 C5 E5 C5 A4
bar f1 F2 F3 A3 C4 F4 A4 C5 A4 F4
bar g1 G2 G3 B3 D4 G4 B4 D5 B4 G4
bar c2 C3 G5 E5 C5 G4 E4 C5 E5 G5
bar a2 A2 E5 C5 A4 E4 C4 A4 C5 E5
bar f2 F2 C5 A4 F4 C4 A3 F4 A4 C5
bar g2 G2 D5 B4 G4 D4 B3 G4 B4 D5
"$SOX" -q "$TMP/c1.wav" "$TMP/a1.wav" "$TMP/f1.wav" "$TMP/g1.wav" \
    "$TMP/c1.wav" "$TMP/a1.wav" "$TMP/f1.wav" "$TMP/g1.wav" \
    "$TMP/c2.wav" "$TMP/a2.wav" "$TMP/f2.wav" "$TMP/g2.wav" \
    "$TMP/c2.wav" "$TMP/a2.wav" "$TMP/f1.wav" "$TMP/g1.wav" \
    "$OUT/bg.ogg" vol 0.45 lowpass 3000
