# The farm story: the missing prize pumpkin.
steps 1025a 4 0.26 380                                                  # Maud's wellies on the soil
fx 1025b synth 0.16 sine 1400-1900 tremolo 30 40 fade 0 0.16 0.08 pad 0 0.22 repeat 3 norm -8  # a squeaky wheel
fx 1026 synth 1.1 sawtooth 90-140 tremolo 18 80 vol 0.5 lowpass 900 fade 0.05 1.1 0.3 norm -8  # the barn door creaks
fx 1026a synth 0.12 square 620-480 vol 0.4 lowpass 1800 fade 0 0.12 0.06 pad 0 0.1 repeat 2 norm -7  # the hen clucks
fx 1026a2 synth 0.05 pinknoise vol 0.5 band 900 500 fade 0 0.05 0.04 pad 0 0.04 repeat 7 norm -8  # wings flutter
fx 1026a3 synth 1.0 brownnoise vol 0.6 lowpass 240 tremolo 4 50 norm -6     # a heavy roll, looped while it rolls
fx 1026b2 synth 0.35 sine 120-50 fade 0 0.35 0.3 norm -3                     # a thud
fx 1026b3 synth 0.22 sine 900-1500 vol 0.5 fade 0 0.22 0.12 pad 0 0.08 repeat 1 norm -6  # the fox yips
arp 1027 1.6 0.1 G5 C6 E6 G6 C7                                          # first prize!
