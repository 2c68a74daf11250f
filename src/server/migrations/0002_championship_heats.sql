-- The heats behind each player's entry on a championship board: for every event, the
-- qualifying heat that set the best time (heat 1 to 3) and the final (heat 4), each as the
-- server drove it. Replaced with the entry when the player betters it; the replays themselves
-- are the entry's (scores.replay, a JSON list of the heats' texts).
CREATE TABLE championship_heats (
    board_id      TEXT NOT NULL,
    account_id    TEXT NOT NULL REFERENCES accounts(account_id),
    event_number  BIGINT NOT NULL,
    heat          BIGINT NOT NULL,
    heat_ms       BIGINT NOT NULL,          -- the heat's own time (the final without the qualifying time)
    turns         BIGINT NOT NULL,
    PRIMARY KEY (board_id, account_id, event_number, heat)
);
