#!/usr/bin/env python3
"""Measurements on WAV files rendered by zel-render, for the end-to-end tests.

Every subcommand prints "<name> <value>" lines, the main figure last, so that a
failing test shows what it measured. With --expect LO:HI (either side may be
left empty; write --expect=LO:HI when LO is negative) the main figure is also
checked: outside the range the helper says so on stderr and exits 1.

Frames are selected by --start/--end (seconds) or --from/--to (frames); the
channel by --channel left, right or mix (the mean of the two).

  peak FILE [--ref FILE]     peak level in dB, or relative to the peak of REF
  rms FILE [--ref FILE]      RMS level in dB, or relative to the RMS of REF
  maxabs FILE                largest |sample| of both channels, exact
  lrdiff FILE                largest |left - right|, exact
  step FILE                  largest change from one frame to the next
  settle FILE --ref FILE --from N [--level F]
                             frames from N until the gain of FILE against REF
                             stays at F (default 0.99) or above
  sidebands FILE --carrier HZ [--span HZ]
                             spectral lines within SPAN Hz of the carrier and
                             the spacing of their grid
  amrate FILE --search LO:HI rate of the amplitude modulation: the peak of the
                             spectrum of the envelope within LO..HI Hz
  turns FILE [--mark S] [--level F]
                             rotor turns read from the envelope, which peaks
                             once a turn; the mean rate, or with --mark the
                             time from S until the rate per turn reaches F
                             times its final value
  rt60 FILE                  reverberation time: Schroeder backward
                             integration, line fitted to its -5..-35 dB part
  onset FILE [--threshold DB] [--after N]
                             first frame (at or after N) whose magnitude is
                             within DB (default -40) of the selection's peak
"""

import argparse
import struct
import sys

import numpy as np


def read_wav(path):
    """Returns (rate, frames x channels in float64) of a PCM or float WAV."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        sys.exit(f"{path}: {e.strerror}")
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit(f"{path}: not a WAV file")
    pos, fmt, samples = 12, None, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
            if fmt[0] == 0xFFFE:  # extensible: the sub-format's code comes later
                fmt = (struct.unpack("<H", body[24:26])[0],) + fmt[1:]
        elif tag == b"data":
            samples = body
        pos += 8 + size + (size & 1)
    if fmt is None or samples is None:
        sys.exit(f"{path}: no fmt or data chunk")
    code, channels, rate, _, _, bits = fmt
    kinds = {(3, 32): ("<f4", 1.0), (3, 64): ("<f8", 1.0),
             (1, 16): ("<i2", 32768.0), (1, 32): ("<i4", 2147483648.0)}
    if (code, bits) not in kinds:
        sys.exit(f"{path}: unsupported sample format {code} with {bits} bits")
    dtype, full = kinds[(code, bits)]
    x = np.frombuffer(samples[: len(samples) // (bits // 8) * (bits // 8)], dtype=dtype).astype(np.float64) / full
    return rate, x[: len(x) // channels * channels].reshape(-1, channels)


def db(x):
    return 20.0 * np.log10(max(x, 1e-30))


class Selection:
    """One channel of a file, cut to the frames the options select."""

    def __init__(self, path, a):
        self.rate, frames = read_wav(path)
        if a.channel == "mix" or frames.shape[1] == 1:
            x = frames.mean(axis=1)
        else:
            x = frames[:, 0 if a.channel == "left" else 1]
        self.first = a.frm if a.frm is not None else int(round(a.start * self.rate))
        end = a.to if a.to is not None else (
            int(round(a.end * self.rate)) if a.end is not None else len(x))
        self.x = x[self.first:end]
        if len(self.x) == 0:
            sys.exit(f"{path}: no frames selected")


def spectrum(x, rate, pad=8):
    """Magnitude spectrum with a Hann window, zero-padded for finer bins."""
    mag = np.abs(np.fft.rfft(x * np.hanning(len(x)), len(x) * pad))
    return mag, rate / (len(x) * pad)


def peak_in(mag, binhz, lo, hi):
    """Frequency and magnitude of the largest bin within lo..hi Hz, refined by
    a parabola through the log magnitudes of the bin and its neighbours."""
    a, b = max(1, int(np.ceil(lo / binhz))), min(len(mag) - 2, int(hi / binhz))
    if b < a:
        sys.exit(f"the range {lo}..{hi} Hz holds no bin")
    k = a + int(np.argmax(mag[a:b + 1]))
    l, c, r = np.log(mag[k - 1:k + 2] + 1e-300)
    den = l - 2 * c + r
    shift = 0.5 * (l - r) / den if den != 0 else 0.0
    return (k + shift) * binhz, np.exp(c - 0.25 * (l - r) * shift)


def envelope(sel):
    """Amplitude envelope (magnitude of the analytic signal) averaged over
    blocks of about 1 ms, with its rate."""
    n = len(sel.x)
    weights = np.zeros(n)
    weights[0] = 1
    weights[1:(n + 1) // 2] = 2
    if n % 2 == 0:
        weights[n // 2] = 1
    env = np.abs(np.fft.ifft(np.fft.fft(sel.x) * weights))
    block = max(1, sel.rate // 1000)
    count = n // block
    return env[: count * block].reshape(count, block).mean(axis=1), sel.rate / block


def cmd_peak(a):
    v = db(np.abs(Selection(a.file, a).x).max())
    if a.ref:
        v -= db(np.abs(Selection(a.ref, a).x).max())
    return "peak_db", v


def cmd_rms(a):
    v = db(np.sqrt(np.mean(Selection(a.file, a).x ** 2)))
    if a.ref:
        v -= db(np.sqrt(np.mean(Selection(a.ref, a).x ** 2)))
    return "rms_db", v


def cmd_maxabs(a):
    return "maxabs", float(np.abs(read_wav(a.file)[1]).max())


def cmd_maxdiff(a):
    """Largest sample difference between two files of one shape, all channels."""
    x, y = read_wav(a.file)[1], read_wav(a.ref)[1]
    if x.shape != y.shape:
        sys.exit(f"different shapes: {x.shape} and {y.shape}")
    return "maxdiff", float(np.abs(x.astype(np.float64) - y).max())


def cmd_lrdiff(a):
    frames = read_wav(a.file)[1]
    return "lrdiff", float(np.abs(frames[:, 0] - frames[:, 1]).max())


def cmd_step(a):
    sel = Selection(a.file, a)
    d = np.abs(np.diff(sel.x))
    k = int(np.argmax(d))
    print(f"step_at_frame {sel.first + k + 1}")
    return "step", float(d[k])


def cmd_settle(a):
    sel, ref = Selection(a.file, a), Selection(a.ref, a)
    # The gain is read only where the reference is at least half its peak, so
    # that zero crossings cannot blow the ratio up.
    use = np.abs(ref.x) >= 0.5 * np.abs(ref.x).max()
    gain = sel.x[use] / ref.x[use]
    below = np.nonzero(use)[0][gain < a.level]
    return "settle_frames", int(below[-1]) + 1 if len(below) else 0


def cmd_sidebands(a):
    sel = Selection(a.file, a)
    mag, binhz = spectrum(sel.x, sel.rate)
    lo = int((a.carrier - a.span) / binhz)
    part = mag[lo:int((a.carrier + a.span) / binhz) + 1]
    top = part.max()
    # Lines: local maxima within 25 dB of the strongest one near the carrier.
    # The first side lobe of the Hann window lies 31.5 dB down and stays out.
    lines = []
    for k in range(1, len(part) - 1):
        if part[k] > part[k - 1] and part[k] >= part[k + 1] and part[k] >= top * 10 ** (-25 / 20):
            f, m = peak_in(mag, binhz, (lo + k - 1) * binhz, (lo + k + 1) * binhz)
            lines.append((f - a.carrier, db(m / top)))
    if len(lines) < 3:
        sys.exit(f"only {len(lines)} line(s) within {a.span} Hz of {a.carrier} Hz")
    offsets = np.array([f for f, _ in lines])
    spacing = float(np.median(np.diff(offsets)))
    orders = np.round(offsets / spacing)
    print("lines_hz_db " + " ".join(f"{f:+.3f}/{m:.1f}" for f, m in lines))
    print(f"lines {len(lines)} highest_order {int(np.abs(orders).max())}")
    print(f"off_grid_hz {np.abs(offsets - orders * spacing).max():.4f}")
    return "spacing_hz", spacing


def cmd_amrate(a):
    env, rate = envelope(Selection(a.file, a))
    mag, binhz = spectrum(env - env.mean(), rate, pad=64)
    print(f"am_depth {(env.max() - env.min()) / (env.max() + env.min()):.3f}")
    return "am_rate_hz", peak_in(mag, binhz, *a.search)[0]


def cmd_turns(a):
    sel = Selection(a.file, a)
    env, rate = envelope(sel)
    env = np.convolve(env, np.ones(5) / 5, mode="same")  # 5 ms: smooths out beats
    # When the horn faces the microphone the envelope peaks well above its
    # other maxima of the turn (those stay below 70 % of the highest): a turn
    # is counted where it rises through 80 % of its highest value, and the
    # count is armed again once it has fallen below 60 %.
    high, rearm = 0.8 * env.max(), 0.6 * env.max()
    times, armed = [], True
    for k in range(1, len(env)):
        if armed and env[k - 1] < high <= env[k]:
            frac = (high - env[k - 1]) / (env[k] - env[k - 1])
            times.append(sel.first / sel.rate + (k - 1 + frac) / rate)
            armed = False
        elif env[k] < rearm:
            armed = True
    if len(times) < 3:
        sys.exit(f"only {len(times)} turn(s) found")
    t = np.array(times)
    mids, rates = 0.5 * (t[1:] + t[:-1]), 1.0 / np.diff(t)
    print("turns_s_hz " + " ".join(f"{m:.3f}/{r:.3f}" for m, r in zip(mids, rates)))
    if a.mark is None:
        return "mean_rate_hz", (len(t) - 1) / (t[-1] - t[0])
    final = float(np.median(rates[-5:]))
    print(f"final_rate_hz {final:.4f}")
    reached = np.nonzero((mids > a.mark) & (rates >= a.level * final))[0]
    if len(reached) == 0:
        sys.exit(f"the rate never reaches {a.level} x {final:.3f} Hz")
    return "rise_s", float(mids[reached[0]] - a.mark)


def cmd_rt60(a):
    sel = Selection(a.file, a)
    energy = np.cumsum((sel.x ** 2)[::-1])[::-1]
    curve = 10.0 * np.log10(energy / energy[0] + 1e-300)
    if curve[-1] > -35.0:
        sys.exit("the decay does not reach -35 dB within the selection")
    start, stop = int(np.argmax(curve <= -5.0)), int(np.argmax(curve <= -35.0))
    t = np.arange(start, stop) / sel.rate
    fit = np.polyfit(t, curve[start:stop], 1)
    print(f"fit_residual_db {np.abs(curve[start:stop] - np.polyval(fit, t)).max():.2f}")
    return "rt60_s", -60.0 / fit[0]


def cmd_onset(a):
    sel = Selection(a.file, a)
    mag = np.abs(sel.x)
    skip = max(0, a.after - sel.first) if a.after is not None else 0
    hit = np.nonzero(mag[skip:] >= mag.max() * 10 ** (a.threshold / 20.0))[0]
    if len(hit) == 0:
        sys.exit("no frame reaches the threshold")
    return "onset_frame", sel.first + skip + int(hit[0])


def span(text):
    lo, _, hi = text.partition(":")
    return (float(lo) if lo else -np.inf, float(hi) if hi else np.inf)


def main():
    commands = [name[4:] for name in globals() if name.startswith("cmd_")]
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("command", choices=commands)
    p.add_argument("file")
    p.add_argument("--ref")
    p.add_argument("--channel", choices=["left", "right", "mix"], default="left")
    p.add_argument("--start", type=float, default=0.0)
    p.add_argument("--end", type=float)
    p.add_argument("--from", dest="frm", type=int)
    p.add_argument("--to", type=int)
    p.add_argument("--level", type=float, default=0.99)
    p.add_argument("--carrier", type=float)
    p.add_argument("--span", type=float, default=50.0)
    p.add_argument("--search", type=span)
    p.add_argument("--mark", type=float)
    p.add_argument("--threshold", type=float, default=-40.0)
    p.add_argument("--after", type=int)
    p.add_argument("--expect", type=span)
    a = p.parse_args()
    if a.command == "sidebands" and a.carrier is None:
        p.error("sidebands needs --carrier")
    if a.command == "amrate" and a.search is None:
        p.error("amrate needs --search")
    if a.command == "maxdiff" and a.ref is None:
        p.error("maxdiff needs --ref")
    if a.command == "settle" and (a.ref is None or a.frm is None):
        p.error("settle needs --ref and --from")
    name, value = globals()["cmd_" + a.command](a)
    print(f"{name} {value:.10g}")
    if a.expect and not a.expect[0] <= value <= a.expect[1]:
        print(f"{name} {value:.10g} lies outside {a.expect[0]:g}..{a.expect[1]:g}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
