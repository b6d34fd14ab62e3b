# The lighthouse story's sounds, sourced by sounds.sh (fx, arp, steps and part come from there).
steps 1004run 8 0.13 900                                               # running on cobbles
steps 1004run2 6 0.26 600                                              # a stroll on the quay
fx 1004a synth 2.2 sawtooth 98 sawtooth 99.5 remix - lowpass 300 fade 0.25 2.2 0.7 norm -3  # a ship's foghorn
fx 1004b synth 0.9 sine 900-1300 sine 905-1310 remix - tremolo 7 40 fade 0.05 0.9 0.3 norm -5  # a cry for help
fx 1004c synth 0.8 sine 210 sine 214 remix - tremolo 5 30 fade 0.1 0.8 0.3 norm -6  # hmm...
fx 1004d synth 0.6 sine 620 tremolo 13 80 fade 0 0.6 0.2 norm -6      # a nervous wobble
fx 1004e synth 1.6 sine 523 sine 1047 sine 1570 remix - fade 0 1.6 1.55 pad 0 0.1 repeat 1 norm -4  # the fog bell
fx 1004f synth 0.7 sawtooth 330-260 vol 0.5 lowpass 1200 fade 0.02 0.7 0.6 reverb 60 norm -8  # a shout lost in the fog
arp 1004g 0.9 0.08 E6 B6                                               # an idea
steps 1005a 5 0.32 380                                                 # heavy boots on the stairs
fx 1005b synth 0.5 sawtooth 1400-900 vol 0.5 band 1500 900 tremolo 20 70 fade 0 0.5 0.15 norm -5  # a gull's squawk
fx 1005e synth 0.12 pinknoise vol 0.5 band 500 400 fade 0.02 0.12 0.08 pad 0 0.08 repeat 3 norm -6  # flapping wings
fx 1006a synth 0.35 sawtooth 1500-950 vol 0.5 band 1500 900 tremolo 22 70 fade 0 0.35 0.1 pad 0 0.12 repeat 2 norm -5  # squawks
fx 1006b synth 0.05 sine 2600 sine 3400 remix - fade 0 0.05 0.04 pad 0 0.1 repeat 2 norm -5  # a key clinking
fx 1006c synth 0.04 whitenoise vol 0.5 band 2200 800 fade 0 0.04 0.03 norm -4  # a switch clicks
fx 1006c01 synth 1.4 sine 60-120 sine 120-240 remix - tremolo 30 20 fade 0.3 1.4 0.3 norm -8  # the lamp hums up
fx 1006d synth 0.45 pinknoise vol 0.5 band 900 700 fade 0.05 0.45 0.3 norm -6  # a swish of the net
fx 1006f synth 0.5 sawtooth 110 sawtooth 111 remix - lowpass 400 fade 0.05 0.5 0.15 pad 0 0.2 repeat 1 norm -3  # two toots of thanks
arp 1006e 1.4 0.05 C5 E5 G5 C6 E6                                      # a happy ending chord
