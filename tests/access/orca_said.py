#!/usr/bin/python3
"""What the screen reader said, read from its debug log, and whether a deal was told right.

  orca_said.py LOG count              how many things it has said so far
  orca_said.py LOG tail               the last few things it said
  orca_said.py LOG has REGEX [FROM]   exit 0 when something said (from the FROM-th on) matches
  orca_said.py LOG deal FROM          checks all it said from the FROM-th on against a deal
                                      played from the keyboard: D, R, 1, Enter, and O when the
                                      computer's answer left the deal open

The log writes every utterance as SPEECH OUTPUT: '…', with or without a speech synthesiser.
A notice is said as its role ("notification") and its words, on one line or two.
"""
import os
import re
import sys

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*(\{.*\})?\s*$")
CARD = r"(?:黑桃|红桃|梅花|方块) (?:8|9|10|J|Q|K|A)"
HAND = rf"(?:豹子|同花顺|同花|顺子|对子|散牌)（{CARD}、{CARD}、{CARD}）"
BUTTON = r"(?:push )?button\.?"
NUMBER = r" -?\d+"
RESULT = r"(?:恭喜，你赢了！|很不幸，你输了！)"
# Keys the reader echoes as they are pressed; they are the player's own, not the game's.
ECHO = re.compile(r"^(?:d|r|o|1|return|enter|kp enter) ?$", re.IGNORECASE)


def utterances(log):
    said = []
    if not os.path.exists(log):
        return said
    with open(log, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = SPEECH.search(line.rstrip("\n"))
            if not m:
                continue
            text = m.group(1).strip()
            if said and said[-1] == "notification":
                said[-1] = f"notification {text}"
            else:
                said.append(text)
    return said


# The deal, thing by thing: what is said, as a pattern, and what it is. The computer's answer to
# the raise decides the rest.
DEALT = [
    ("the cards dealt, the face-down one only as such",
     rf"notification 你的牌：({CARD})、({CARD})、({CARD})；电脑的牌：一张扣着，({CARD})、({CARD})。"),
    ("the computer's opening follow", r"notification 电脑跟牌，底池 300。"),
    ("the raise panel's first chip, focused", rf"筹码 1 {BUTTON}"),
    ("what the chip would make of the raise", r"加注 1，本局底分 101（按键 1）"),
    ("the chip taken", r"notification 加注 1。"),
]
SHOWDOWN = rf"notification (?:电脑开牌。)?你的牌：({HAND})；电脑的牌：({HAND})。"
RESULT_SAID = ("the result and the new score", rf"notification {RESULT}你的分数({NUMBER})。")
# The deal goes on after the computer's answer: Enter has given the focus back to the action
# buttons. The newer reader presents a focus change ahead of the notices it has not yet read,
# so where in the answer these two come is the reader's choice; that they come once is not.
PLAYERS_TURN = [rf"跟牌 {BUTTON}", r"跟牌（按键 F）"]
# Then the player opens with O: the focus stays where it was, on no control.
PLAYER_OPENS = [("both hands at the player's open", SHOWDOWN), RESULT_SAID]
ANSWERS = {
    "follows": [("the computer's follow", rf"notification 电脑跟牌，底池({NUMBER})。")]
    + PLAYER_OPENS,
    "raises": [("the computer's raise, the stake and the pot",
                rf"notification 电脑加押({NUMBER})，本局底分({NUMBER})，底池({NUMBER})。")]
    + PLAYER_OPENS,
    # The answer ended the deal: nothing takes the focus.
    "opens": [("the computer's open and both hands", SHOWDOWN), RESULT_SAID],
    "gives up": [("the computer's give-up", r"notification 电脑放弃。"), RESULT_SAID],
}


def answer(first):
    for name, steps in ANSWERS.items():
        if re.fullmatch(steps[0][1], first):
            return name, steps
    return None, None


def take_focus_back(heard):
    """The utterances without the focus coming back to 跟牌, which must come once, after the
    raise was taken and before the player's open; None when it does not."""
    at = [i for i in range(len(heard) - 1)
          if re.fullmatch(PLAYERS_TURN[0], heard[i]) and re.fullmatch(PLAYERS_TURN[1], heard[i + 1])]
    if len(at) != 1 or not len(DEALT) <= at[0] or any(
            re.fullmatch(SHOWDOWN, s) for s in heard[:at[0]]):
        return None
    return heard[:at[0]] + heard[at[0] + 2:]


def check_numbers(answer_name, heard):
    """The pot, the stake and the score said add up. The first stake level: 10000 points and an
    ante of 100; the player's raise of 1 makes the stake 101 and leaves him 9799."""
    numbers = lambda pattern, said: [int(n) for n in re.fullmatch(pattern, said).groups()]
    answer_said = heard[len(DEALT)]
    faults = []
    won = any(re.search("恭喜，你赢了！", s) for s in heard)
    (score,) = numbers(RESULT_SAID[1], next(s for s in heard if re.fullmatch(RESULT_SAID[1], s)))
    if answer_name == "follows":
        (pot,) = numbers(ANSWERS["follows"][0][1], answer_said)
        want = {"pot": (pot, 502), "score": (score, 9799 - 101 + (603 if won else 0))}
    elif answer_name == "raises":
        raise_, stake, pot = numbers(ANSWERS["raises"][0][1], answer_said)
        want = {"stake": (stake, 101 + raise_), "pot": (pot, 401 + raise_),
                "score": (score, 9799 - stake + (pot + stake if won else 0))}
    elif answer_name == "opens":
        want = {"score": (score, 9799 + (502 if won else 0))}
    else:
        want = {"score": (score, 9799 + 401)}
    for what, (got, expected) in want.items():
        if got != expected:
            faults.append(f"the {what} said is {got}, not {expected}")
    return faults


def check_deal(said):
    """The reasons the deal was not told as it should be; empty when it was."""
    heard = [s for s in said if not ECHO.match(s)]
    print("  said:", *heard, sep="\n    ")
    want = list(DEALT)
    if len(heard) <= len(DEALT):
        return ["never said: the computer's answer to the raise"]
    name, steps = answer(heard[len(DEALT)])
    if not steps:
        # The focus may have come back before the answer was read.
        rest = take_focus_back(heard)
        name, steps = answer(rest[len(DEALT)]) if rest and len(rest) > len(DEALT) else (None, None)
        if not steps:
            return [f"not an answer of the computer: {heard[len(DEALT)]!r}"]
    print(f"  the computer {name}")
    want += steps
    if name in ("follows", "raises"):
        heard = take_focus_back(heard)
        if heard is None:
            return ["the focus did not come back to 跟牌 once, after the raise, before the open"]
    faults = []
    for i, (what, pattern) in enumerate(want):
        if i >= len(heard):
            faults.append(f"never said: {what}")
            break
        if not re.fullmatch(pattern, heard[i]):
            faults.append(f"{what}: said {heard[i]!r}")
            break
    else:
        faults += [f"said besides: {s!r}" for s in heard[len(want):]]
    if faults:
        return faults
    faults += check_numbers(name, heard)
    # The hidden card is never named until the showdown, which names the two open ones again.
    dealt = re.fullmatch(DEALT[0][1], heard[0]).groups()
    shown = [s for s in heard if re.fullmatch(SHOWDOWN, s)]
    if shown:
        player, computer = re.fullmatch(SHOWDOWN, shown[0]).groups()
        if re.findall(CARD, player) != list(dealt[:3]):
            faults.append(f"the player's cards changed: {player} after {dealt[:3]}")
        if re.findall(CARD, computer)[1:] != list(dealt[3:]):
            faults.append(f"the computer's open cards changed: {computer} after {dealt[3:]}")
    return faults


def main():
    log, command = sys.argv[1], sys.argv[2]
    said = utterances(log)
    if command == "count":
        print(len(said))
    elif command == "tail":
        print(*said[-8:], sep="\n")
    elif command == "has":
        start = int(sys.argv[4]) if len(sys.argv) > 4 else 0
        sys.exit(0 if any(re.search(sys.argv[3], s) for s in said[start:]) else 1)
    elif command == "deal":
        faults = check_deal(said[int(sys.argv[3]):])
        for fault in faults:
            print("FAIL:", fault)
        sys.exit(1 if faults else 0)
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main()
