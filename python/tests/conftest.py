"""What the tests share: the ostrel tool of the same build, run as a reference."""

import os
import subprocess

import pytest


@pytest.fixture(scope="session")
def tool():
    """Runs the ostrel tool with arguments; returns (exit status, stdout, stderr)."""
    exe = os.environ.get("OSTREL_EXE")
    if not exe:
        pytest.skip("OSTREL_EXE names no ostrel tool (run the tests through ctest)")

    def run(*args, input=None):
        done = subprocess.run([exe, *args], input=input, capture_output=True, text=True)
        return done.returncode, done.stdout, done.stderr

    return run
