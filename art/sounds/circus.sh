# The circus story: the vanished rabbit.
fx 1013a synth 0.05 brownnoise vol 0.6 lowpass 900 fade 0 0.05 0.04 pad 0 0.02 repeat 24 fade 0 1.7 0.4 norm -5  # a drum roll
arp 1013b 1.0 0.05 C6 E6 G6 B6 D7                                      # magic sparkle
fx 1013b2 synth 0.3 sine 90-40 vol 0.8 fade 0 0.3 0.25 norm -4          # the lights go out: a thunk
fx 1013b3 synth 0.5 pinknoise vol 0.5 highpass 900 fade q 0.02 0.5 0.4 norm -9  # a gasp
arp 1013b4 0.9 0.08 A6 E7                                               # an idea
steps 1013b5 5 0.22 700                                                 # footsteps on boards
fx 1014 synth 0.04 sine 4200 tremolo 60 90 fade 0 0.04 0.02 pad 0 0.12 repeat 7 pad 0 0.6 repeat 1 norm -14  # crickets at dusk
fx 1014a synth 0.09 sine 300-700 fade 0 0.09 0.06 pad 0 0.25 repeat 3 norm -6  # juggling balls
fx 1014b synth 0.7 sawtooth 120-200 tremolo 20 70 vol 0.5 lowpass 1300 fade 0.05 0.7 0.2 norm -8  # a creaking suitcase lid
fx 1014b2 synth 1.0 sine 520-330 tremolo 6 30 fade 0 1.0 0.4 norm -6   # a sheepish "aww"
arp 1014b3 0.9 0.08 G6 D7                                               # an idea
fx 1014c synth 0.35 square 440 square 554 remix - vol 0.4 lowpass 1800 fade 0 0.35 0.1 norm -6  # the clown's horn
steps 1014d 5 0.25 500                                                  # steps on grass
arp 1015 1.4 0.12 C5 G5 C6 E6 G6                                        # a fanfare
fx 1015a synth 0.9 sine 300 tremolo 9 70 fade 0 0.9 0.3 norm -7  # the rope wobbles
fx 1015a2 synth 0.6 sine 200-520 tremolo 10 40 fade 0 0.6 0.3 norm -4  # a bounce in the net
fx 1015a3 synth 1.6 pinknoise vol 0.6 band 1500 900 tremolo 11 50 fade 0.2 1.6 0.7 norm -8  # a cheer
fx 1015b synth 0.15 sine 900-1800 fade 0 0.15 0.1 norm -4              # a pop out of the hat
fx 1015b2 synth 0.02 whitenoise vol 0.6 band 2000 1000 fade 0 0.02 0.015 pad 0 0.05 repeat 30 fade 0 2.1 0.8 norm -7  # applause
