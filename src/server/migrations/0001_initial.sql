-- Accounts, their devices, pairing codes, cloud saves, achievements and leaderboards.
-- One text for both engines (SQLite and PostgreSQL): BIGINT and TEXT columns only.
CREATE TABLE accounts (
    account_id  TEXT PRIMARY KEY,
    name        TEXT NOT NULL,
    name_key    TEXT NOT NULL UNIQUE,   -- the name folded for look-alikes; no two accounts share one
    created_ms  BIGINT NOT NULL
);

-- A device signs in with its own secret; only the SHA-256 of the secret is kept.
CREATE TABLE devices (
    device_id    TEXT PRIMARY KEY,
    account_id   TEXT NOT NULL REFERENCES accounts(account_id),
    secret_hash  TEXT NOT NULL,
    created_ms   BIGINT NOT NULL
);
CREATE INDEX devices_by_account ON devices(account_id);

-- A short code shown on one device lets a second one join the account; single use.
CREATE TABLE pairing_codes (
    code_hash   TEXT PRIMARY KEY,
    account_id  TEXT NOT NULL REFERENCES accounts(account_id),
    expires_ms  BIGINT NOT NULL
);

CREATE TABLE saves (
    account_id   TEXT NOT NULL REFERENCES accounts(account_id),
    name         TEXT NOT NULL,
    version      BIGINT NOT NULL,        -- compare-and-set: a commit names the version it read
    played_ms    BIGINT NOT NULL,
    description  TEXT NOT NULL,
    modified_ms  BIGINT NOT NULL,
    bytes        TEXT NOT NULL,          -- base64
    PRIMARY KEY (account_id, name)
);

CREATE TABLE achievements (
    account_id   TEXT NOT NULL REFERENCES accounts(account_id),
    achievement  TEXT NOT NULL,
    unlocked_ms  BIGINT NOT NULL,
    PRIMARY KEY (account_id, achievement)
);

-- The best verified score of each player on each board, with the replay that proved it.
CREATE TABLE scores (
    board_id     TEXT NOT NULL,
    account_id   TEXT NOT NULL REFERENCES accounts(account_id),
    score        BIGINT NOT NULL,
    turns        BIGINT NOT NULL,
    flags        BIGINT NOT NULL,
    replay       TEXT NOT NULL,
    submitted_ms BIGINT NOT NULL,
    PRIMARY KEY (board_id, account_id)
);
CREATE INDEX scores_by_rank ON scores(board_id, score, submitted_ms);

-- Every accepted replay, kept.
CREATE TABLE accepted_replays (
    board_id     TEXT NOT NULL,
    account_id   TEXT NOT NULL REFERENCES accounts(account_id),
    score        BIGINT NOT NULL,
    submitted_ms BIGINT NOT NULL,
    replay       TEXT NOT NULL
);
CREATE INDEX accepted_replays_by_player ON accepted_replays(account_id, board_id);
