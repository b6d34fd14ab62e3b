# The night train.
# Wheels over the rail joints: two knocks, a gap, two knocks, under a low rumble.
part nt-knock synth 0.06 brownnoise fade 0 0.06 0.05 lowpass 500 pad 0 0.12
"$SOX" -q "$TMP/nt-knock.wav" "$TMP/nt-knock.wav" "$TMP/nt-knocks.wav" pad 0 0.36
"$SOX" -q "$TMP/nt-knocks.wav" "$TMP/nt-knocks.wav" "$TMP/nt-knocks.wav" "$TMP/nt-rail.wav"
part nt-rumble synth 2.1 brownnoise vol 0.25 lowpass 220
"$SOX" -q -m "$TMP/nt-rail.wav" "$TMP/nt-rumble.wav" "$OUT/1028.wav" trim 0 2.1 fade 0.2 2.1 0.5 norm -6
fx 1028a synth 0.05 whitenoise band 2600 900 fade 0 0.05 0.04 pad 0 0.08 repeat 1 norm -6       # the case's clasps
arp 1028a2 2.4 0.3 G5 B5 D6 G6 F#6 D6 B5 G5                                                      # a violin tune
steps 1028b 4 0.26 600                                                                          # the conductor's steps
arp 1028c 0.9 0.08 D6 A6                                                                        # an idea
fx 1029a synth 0.35 sine 440-880 fade 0 0.35 0.2 norm -6                                        # a gasp: oh!
fx 1030a synth 1.6 sawtooth 1900-1500 vol 0.3 band 1800 300 tremolo 9 40 fade 0.1 1.6 0.6 norm -9  # the brakes squeal
fx 1030b synth 1.6 sine 196 sine 294 remix - tremolo 4 30 fade 0.3 1.6 0.6 norm -8                # strings humming
