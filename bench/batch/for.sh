# The floor of the FOR benchmark: what a Linux user writes instead of
# FOR.BAT, a loop over the names a pattern matches, run by bash.
for f in *.TXT; do
  echo "$f"
done
