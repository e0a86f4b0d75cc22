@ECHO OFF
REM Counts to 10,000 with four digits held as strings of x: each round is a
REM SET and an IF, as counting loops were written in the batch language.
SET U=
SET T=
SET H=
SET K=
:LOOP
SET U=%U%x
IF NOT "%U%"=="xxxxxxxxxx" GOTO LOOP
SET U=
SET T=%T%x
IF NOT "%T%"=="xxxxxxxxxx" GOTO LOOP
SET T=
SET H=%H%x
IF NOT "%H%"=="xxxxxxxxxx" GOTO LOOP
SET H=
SET K=%K%x
IF NOT "%K%"=="xxxxxxxxxx" GOTO LOOP
ECHO done
