# The Pink Witch story: sourced by sounds.sh, whose helpers (fx, arp, steps, part) and $OUT, $TMP, $SOX it uses.
arp 1019 1.4 0.07 E6 G6 B6 E7 G7                                      # a pink shimmer over the village
fx 1019a synth 0.55 sine 700-1100 tremolo 7 30 fade 0.03 0.55 0.2 norm -6  # a meow
fx 1019b synth 0.08 brownnoise vol 0.6 lowpass 300 fade 0 0.08 0.06 pad 0 0.16 repeat 2 norm -3  # a cross stamp
fx 1019b2 synth 0.9 sawtooth 90-130 tremolo 18 60 vol 0.4 lowpass 900 fade 0.05 0.9 0.3 norm -8  # the well's crank creaks
arp 1019c 0.9 0.08 E6 B6                                               # an idea
fx 1020 synth 1.0 sine 1760 sine 2349 remix - tremolo 9 40 fade 0 1.0 0.9 norm -6  # the shop's door bell
fx 1020a synth 0.8 pinknoise vol 0.6 band 900 600 fade q 0.3 0.8 0.45 norm -6  # a broom's whoosh
fx 1020b synth 1.0 sine 520-340 tremolo 6 30 fade 0 1.0 0.4 norm -6    # a sheepish "aww"
arp 1020c 0.9 0.08 G6 D7                                               # an idea
fx 1021 synth 0.06 sine 180-420 fade 0 0.06 0.05 pad 0 0.12 repeat 7 norm -8  # the brew bubbling
fx 1021a synth 1.4 pinknoise vol 0.6 band 1200 900 fade q 0.4 1.4 0.7 norm -6  # Willa flies over the roofs
arp 1021a2 1.6 0.05 C6 E6 G6 C7 E7 G7 C7                               # the colours come back
arp 1021b 1.0 0.04 G6 B6 D7 G7                                         # a wand's sparkle
arp 1021b2 1.5 0.1 C5 E5 G5 C6 E6                                      # case closed
