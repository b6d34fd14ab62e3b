# The treehouse story's sounds (sourced by ../sounds.sh, which sets SOX, OUT and TMP and its helpers).
part lock-beep synth 0.12 sine 880 fade 0 0.12 0.02 pad 0 0.05      # the talking lock's beep-boop
part lock-boop synth 0.16 sine 660 fade 0 0.16 0.05
"$SOX" -q "$TMP/lock-beep.wav" "$TMP/lock-boop.wav" "$OUT/1007.wav" norm -6
fx 1008a synth 0.32 sawtooth 1300-2100 sawtooth 1340-2000 remix - vol 0.5 bandpass 1800 900 tremolo 32 80 fade 0 0.32 0.1 pad 0 0.12 repeat 1 norm -6  # the toy parrot's squawk
fx 1008b synth 0.7 sawtooth 90-140 vol 0.5 lowpass 900 tremolo 20 60 fade 0.05 0.7 0.2 norm -7  # the trapdoor creaks open
fx 1008c synth 0.16 sine 200 sine 206 remix - tremolo 9 40 fade 0.02 0.16 0.08 pad 0 0.12 repeat 2 norm -5  # Walt's "ho ho ho"
arp 1008d 0.9 0.08 F6 C7                                               # an idea
fx 1008e synth 0.5 triangle 500-300 tremolo 10 60 fade 0 0.5 0.2 norm -6  # uh-oh
fx 1009a synth 0.6 pinknoise vol 0.5 highpass 1200 tremolo 12 70 fade 0.05 0.6 0.3 norm -9  # paper unrolling
fx 1009b synth 0.12 brownnoise vol 0.6 lowpass 900 fade 0 0.12 0.1 pad 0 0.28 repeat 3 norm -6  # digging, looped
fx 1009c synth 0.5 sine 1320 sine 1980 remix - fade 0 0.5 0.48 norm -5  # the tin pops open
arp 1009d 1.4 0.1 G5 C6 E6 G6 C7                                       # hooray
