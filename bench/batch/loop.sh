# The floor of the batch loop benchmark: what a Linux user writes instead of
# LOOP.BAT, the same count to 10,000 in POSIX sh, each round an assignment
# and a test, run by dash and by bash.
u= t= h= k=
while :; do
  u=${u}x
  [ "$u" != xxxxxxxxxx ] && continue
  u=
  t=${t}x
  [ "$t" != xxxxxxxxxx ] && continue
  t=
  h=${h}x
  [ "$h" != xxxxxxxxxx ] && continue
  h=
  k=${k}x
  [ "$k" != xxxxxxxxxx ] && continue
  break
done
echo done
