# The winter fair's sounds (sourced by sounds.sh, which gives fx, arp, steps, part, $OUT, $TMP, $SOX).
steps 1010a 5 0.24 1400                                                # Nora's steps crunching in the snow
fx 1010b synth 0.25 brownnoise vol 0.7 lowpass 500 fade 0 0.25 0.2 norm -3  # a big boot stamped in the snow
arp 1010c 0.9 0.08 F6 C7                                               # an idea
fx 1010d synth 0.6 sine 600 tremolo 12 80 fade 0 0.6 0.2 norm -6      # a nervous wobble
arp 1010e 0.8 0.05 C7 E7 G7 C8                                         # something found: a twinkle
steps 1010f 4 0.34 600                                                 # the judge's heavy boots
fx 1011a synth 0.9 pinknoise vol 0.5 highpass 1800 fade 0.2 0.9 0.5 norm -8  # a skate's long glide
steps 1011b 5 0.26 1200                                                # steps in the snow
arp 1011c 0.9 0.08 A6 E7                                               # an idea
fx 1011d synth 0.6 sine 540 tremolo 11 80 fade 0 0.6 0.2 norm -6      # a nervous wobble
steps 1011e 6 0.11 2200                                                # little paws pattering
fx 1011f synth 0.12 sawtooth 720-520 vol 0.5 lowpass 2400 fade 0 0.12 0.05 pad 0 0.12 repeat 1 norm -4  # yip yip
fx 1011g synth 0.6 brownnoise vol 0.6 lowpass 900 tremolo 9 70 fade 0.05 0.6 0.2 norm -8  # hot chocolate poured
steps 1011h 8 0.08 2200                                                # a dog running off
fx 1012a synth 1.5 sawtooth 95 sawtooth 98 remix - vol 0.5 lowpass 420 tremolo 7 55 fade 0.1 1.5 0.2 norm -6  # a low growl
fx 1012b synth 0.05 brownnoise vol 0.6 lowpass 1500 fade 0 0.05 0.04 pad 0 0.16 repeat 3 norm -6  # munching
fx 1012c synth 0.15 sine 300-180 fade 0 0.15 0.12 pad 0 0.2 repeat 2 norm -4  # a ball bouncing
fx 1012d synth 0.6 sine 500 tremolo 12 80 fade 0 0.6 0.2 norm -6      # a nervous wobble
arp 1012e 1.4 0.06 C5 E5 G5 C6 E6 G6                                   # the snowman dressed again: a happy chord
