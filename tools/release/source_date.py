"""The time a release carries: SOURCE_DATE_EPOCH when it is set, else the last commit's."""
import os
import subprocess

# The earliest time a zip entry can carry (1980-01-01), for sources with neither.
EARLIEST = 315532800


def source_date(source_dir):
    given = os.environ.get("SOURCE_DATE_EPOCH")
    if given:
        return int(given)
    try:
        out = subprocess.run(["git", "-C", source_dir, "log", "-1", "--format=%ct"],
                             capture_output=True, text=True, check=True).stdout.strip()
        return int(out)
    except (OSError, subprocess.CalledProcessError, ValueError):
        return EARLIEST
