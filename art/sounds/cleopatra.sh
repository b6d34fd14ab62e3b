# The museum story's sounds (sourced by sounds.sh, which sets SOX, OUT and TMP and the helpers).
arp 1022 1.6 0.1 D5 F5 A5 C#6 D6                                        # party music in the Egyptian hall
fx 1022a synth 0.35 sine 500-900 fade 0 0.35 0.15 norm -5              # a gasp
fx 1022b synth 0.06 brownnoise vol 0.6 lowpass 500 fade 0 0.06 0.05 pad 0 0.08 repeat 7 norm -4  # a rattling lid
fx 1022c synth 0.9 sawtooth 90-140 tremolo 20 70 vol 0.5 lowpass 1100 fade 0.05 0.9 0.3 norm -8  # the case creaks open
fx 1022d synth 1.4 brownnoise vol 0.6 lowpass 300 tremolo 22 90 fade 0.2 1.4 0.5 norm -8  # a purr
fx 1023a synth 0.03 whitenoise band 2500 1500 fade 0 0.03 0.02 pad 0 0.06 repeat 1 norm -5  # a camera click
fx 1023b synth 0.3 sine 520-760 tremolo 8 40 fade 0 0.3 0.12 norm -6  # a little "mrrp"
fx 1023c synth 0.05 whitenoise vol 0.5 band 1800 900 fade 0 0.05 0.04 pad 0 0.07 repeat 2 norm -6  # the cup clatters down
fx 1023d synth 0.6 sine 2600 sine 3100 remix - tremolo 9 80 fade 0.1 0.6 0.2 norm -10  # a golden shimmer
arp 1023e 1.1 0.07 G5 B5 D6 G6                                         # ta-da: the golden cat
fx 1024a synth 0.3 sine 480-820 tremolo 7 30 fade 0 0.3 0.1 norm -6    # Felix jumps up
fx 1024b synth 0.7 sine 2900 tremolo 30 60 fade 0 0.7 0.1 norm -6      # the guard's whistle
fx 1024c synth 0.4 pinknoise vol 0.5 lowpass 800 fade q 0.05 0.4 0.3 norm -8  # a soft plump cushion
fx 1024d synth 1.6 brownnoise vol 0.6 lowpass 280 tremolo 20 90 fade 0.3 1.6 0.6 norm -9  # a sleepy purr
fx 1024e synth 0.8 sine 2093 sine 3136 remix - fade 0 0.8 0.75 norm -6 # the glass dome rings
arp 1024f 1.2 0.06 C5 E5 G5 C6 E6                                      # a cheer
arp 1024g 1.6 0.12 G5 C6 E6 G6 C7                                      # the prize fanfare
