# The difficulty curve of the levels: cards and measured win share by level.
# usage: gnuplot -e "data='levels.tsv'; out='docs/levels.png'" tools/levelcheck/levels.gp
# where levels.tsv comes from: levelcheck --levels 1-600 --tsv levels.tsv
set terminal pngcairo size 1600,700 font "DejaVu Sans,11"
set output out
set datafile separator "\t"
set key outside below horizontal
set title "Levels 1-600: cards and measured win share (100 deals a level)"
set xlabel "level"
set xrange [0:601]
set xtics 60
set grid xtics
set ylabel "win share (%)"
set yrange [0:105]
set y2label "cards"
set y2range [0:200]
set y2tics 20
set ytics nomirror
plot data using 1:5 skip 1 with lines lw 1 lc rgb "#bbbbbb" title "solvable share (perfect play)", \
     data using 1:7 skip 1 with points pt 7 ps 0.5 lc rgb "#1f77b4" title "human-like win share", \
     data using 1:2 skip 1 axes x1y2 with steps lw 1.5 lc rgb "#d62728" title "cards (right axis)"
