// The page's frame pacing, linked into every program of the browser build
// with --js-library and called from raylib's EndDrawing through
// PaceBrowserFrame (browser_pacing.c).
//
// The browser shows a new picture only at a display refresh, so a frame ends by
// waiting for the refresh it is due at, read from that refresh's own timestamp,
// `period` ms between frames (0: every refresh). A display within 0.5% of the
// rate steps every refresh. A faster one steps at the first refresh at or after
// each period, a quarter period early still counting. A slower one takes the
// steps due by each refresh, as many as its usual gap holds and at most four:
// the extra ones return at once, so every pass of a refresh runs in its callback,
// before the picture is shown. A late refresh (a slow frame, a hidden tab, a
// debugger) restarts the count from itself, so frames never come in a burst.
// While the WebGL context is lost nothing steps; returns 1 once it is back, for
// the caller to make the picture again.
mergeInto(LibraryManager.library, {
    // Made at the first frame's wait
    $displayPace: null,
    WaitForDisplayRefresh__deps: ["$displayPace"],
    WaitForDisplayRefresh: function (period) {
        return Asyncify.handleAsync(async () => {
            var pace = displayPace;
            if (!pace) {
                pace = displayPace = { due: -Infinity, last: -Infinity, gaps: [], gap: 0, steps: 0, lost: false, restored: false };
                // Cancelled, the loss lets the browser restore the context
                Module["canvas"].addEventListener("webglcontextlost", function (event) {
                    event.preventDefault();
                    pace.lost = true;
                    pace.restored = false;
                });
                Module["canvas"].addEventListener("webglcontextrestored", function () { pace.restored = true; });
            }
            if (pace.steps > 0 && !pace.lost) { pace.steps--; return 0; }
            pace.steps = 0;
            return await new Promise(function (resume) {
                function refresh(time) {
                    // The first frame was drawn before any refresh: this one shows it.
                    // A callback asked for while the frame's callbacks run may come in
                    // that same frame, with its timestamp: it never steps.
                    if (pace.last === -Infinity) pace.due = time;
                    if (pace.last === -Infinity || time === pace.last) { pace.last = time; requestAnimationFrame(refresh); return; }
                    var gap = time - pace.last;
                    pace.last = time;
                    if (pace.lost) {
                        if (!pace.restored) { requestAnimationFrame(refresh); return; }
                        pace.lost = false;
                        pace.due = time + period;
                        resume(1);
                        return;
                    }
                    // The display's usual gap: the middle of the latest fifteen, so that
                    // late refreshes now and then, and pauses, do not count.
                    if (gap > 0 && gap < 5*period) {
                        pace.gaps.push(gap);
                        if (pace.gaps.length > 15) pace.gaps.shift();
                        pace.gap = pace.gaps.slice().sort(function (a, b) { return a - b; })[pace.gaps.length >> 1];
                    }
                    var late = time - pace.due;
                    if (late < -period/4) { requestAnimationFrame(refresh); return; }
                    var steps = 1;
                    if (!(period > 0) || !pace.gap || Math.abs(pace.gap - period) <= period*0.005) {
                        pace.due = time + period;
                    } else if (pace.gap < period) {
                        pace.due = late > pace.gap - period/8 ? time + period : pace.due + period;
                    } else {
                        var most = Math.min(4, Math.ceil(pace.gap/period - 0.02));
                        steps = Math.floor((late + period/4)/period) + 1;
                        if (steps > most) { steps = most; pace.due = time + period; } else pace.due += steps*period;
                    }
                    pace.steps = steps - 1;
                    resume(0);
                }
                requestAnimationFrame(refresh);
            });
        });
    }
});
