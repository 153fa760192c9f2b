#!/usr/bin/env python3
"""Writes chapter0.json and chapter1.json: the roads of both worlds and every level's spawn, bays and route.

The level files are what the game reads; this script is how they were laid out. Roads are given as centre lines
(smoothed with arcs at their corners), routes as the roads they follow, and the script works out the right-hand
lane, the bays and the spawn poses from them. Run it from this folder after changing the plan, then check the
result in the game (`--level C:L`) and with the autoplay test.
"""
import json
import math

LANE = 3.5          # lane centre from the road's centre line
# Time limits come from what the autopilot's cautious style (40 km/h, 30 in bends, early brakes, a 0.4 s reaction)
# takes on the level clock: 1.6 times that on level 1, down to 1.375 times on level 10, rounded up to ten seconds.
# The cautious style then keeps at least 15 % of the clock everywhere, with room for changes to the driving feel;
# early levels forgive more. Re-measure after changing a route or the vehicles' handling:
#   busline --headless --autoplay C:1-10 --autoplay-style cautious   (clock used = time_limit - time_left)
FORGIVING, STRICT = 1.6, 1.375
BAY_SIZE = [6.0, 18.0]


def fillet(points, radius, step=6.0):
    """A polyline whose corners are replaced by arcs of `radius` (smaller where the legs are short)."""
    if len(points) < 3 or radius <= 0:
        return [tuple(p) for p in points]
    out = [tuple(points[0])]
    for i in range(1, len(points) - 1):
        a, b, c = points[i - 1], points[i], points[i + 1]
        d1 = norm((b[0] - a[0], b[1] - a[1]))
        d2 = norm((c[0] - b[0], c[1] - b[1]))
        turn = math.acos(max(-1.0, min(1.0, d1[0] * d2[0] + d1[1] * d2[1])))
        if turn < 1e-3:
            out.append(tuple(b))
            continue
        tangent = radius * math.tan(turn / 2)
        tangent = min(tangent, 0.45 * dist(a, b), 0.45 * dist(b, c))
        r = tangent / math.tan(turn / 2)
        p1 = (b[0] - d1[0] * tangent, b[1] - d1[1] * tangent)
        side = 1 if cross(d1, d2) > 0 else -1
        normal = (-d1[1] * side, d1[0] * side)
        centre = (p1[0] + normal[0] * r, p1[1] + normal[1] * r)
        start = math.atan2(p1[1] - centre[1], p1[0] - centre[0])
        n = max(2, int(math.ceil(r * turn / step)))
        for k in range(n + 1):
            ang = start + side * turn * k / n
            out.append((centre[0] + r * math.cos(ang), centre[1] + r * math.sin(ang)))
    out.append(tuple(points[-1]))
    return out


def norm(v):
    length = math.hypot(v[0], v[1])
    return (v[0] / length, v[1] / length)


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


def cross(a, b):
    return a[0] * b[1] - a[1] * b[0]


def right_of(d):
    # x east, z north, facing d: the right hand points to (d.z, -d.x).
    return (d[1], -d[0])


def arc_lengths(points):
    s = [0.0]
    for i in range(1, len(points)):
        s.append(s[-1] + dist(points[i - 1], points[i]))
    return s


def at_arc(points, s):
    acc = arc_lengths(points)
    s = max(0.0, min(s, acc[-1]))
    for i in range(1, len(points)):
        if acc[i] >= s:
            t = (s - acc[i - 1]) / max(acc[i] - acc[i - 1], 1e-9)
            a, b = points[i - 1], points[i]
            return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
    return points[-1]


def project(points, p):
    """Arc length of the point of the polyline closest to p."""
    acc = arc_lengths(points)
    best, best_s = 1e18, 0.0
    for i in range(1, len(points)):
        a, b = points[i - 1], points[i]
        ab = (b[0] - a[0], b[1] - a[1])
        l2 = ab[0] ** 2 + ab[1] ** 2
        t = 0 if l2 == 0 else max(0, min(1, ((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / l2))
        q = (a[0] + ab[0] * t, a[1] + ab[1] * t)
        d = dist(p, q)
        if d < best:
            best, best_s = d, acc[i - 1] + t * math.sqrt(l2)
    return best_s


def sub_polyline(points, s0, s1):
    """The part of a polyline from arc length s0 to s1 (reversed when s1 < s0)."""
    if s1 < s0:
        return list(reversed(sub_polyline(points, s1, s0)))
    acc = arc_lengths(points)
    out = [at_arc(points, s0)]
    for i, s in enumerate(acc):
        if s0 + 0.5 < s < s1 - 0.5:
            out.append(points[i])
    out.append(at_arc(points, s1))
    return out


def offset_right(points, offset):
    """The polyline moved `offset` metres to the right of its direction, with mitred corners."""
    out = []
    for i, p in enumerate(points):
        if i == 0:
            d = norm((points[1][0] - p[0], points[1][1] - p[1]))
            r = right_of(d)
            out.append((p[0] + r[0] * offset, p[1] + r[1] * offset))
        elif i == len(points) - 1:
            d = norm((p[0] - points[i - 1][0], p[1] - points[i - 1][1]))
            r = right_of(d)
            out.append((p[0] + r[0] * offset, p[1] + r[1] * offset))
        else:
            d1 = norm((p[0] - points[i - 1][0], p[1] - points[i - 1][1]))
            d2 = norm((points[i + 1][0] - p[0], points[i + 1][1] - p[1]))
            r1, r2 = right_of(d1), right_of(d2)
            m = (r1[0] + r2[0], r1[1] + r2[1])
            ml = math.hypot(*m)
            if ml < 1e-6:
                continue
            m = (m[0] / ml, m[1] / ml)
            scale = offset / max(m[0] * r1[0] + m[1] * r1[1], 0.3)
            out.append((p[0] + m[0] * scale, p[1] + m[1] * scale))
    # Drop points that a tight corner folded back on themselves.
    clean = [out[0]]
    for p in out[1:]:
        if dist(p, clean[-1]) > 0.5:
            clean.append(p)
    return clean


def line_cross(a, b, c, d):
    """Where the line through a, b meets the line through c, d; None when they (nearly) run side by side."""
    r = (b[0] - a[0], b[1] - a[1])
    q = (d[0] - c[0], d[1] - c[1])
    den = cross(r, q)
    if abs(den) < 1e-6 * math.hypot(*r) * math.hypot(*q):
        return None
    t = cross((c[0] - a[0], c[1] - a[1]), q) / den
    return (a[0] + r[0] * t, a[1] + r[1] * t)


def yaw_of(d):
    return math.degrees(math.atan2(d[0], d[1]))


class World:
    def __init__(self, roads):
        self.roads = {name: fillet(pts, radius) for name, (pts, radius, width) in roads.items()}
        self.widths = {name: width for name, (pts, radius, width) in roads.items()}

    def route(self, legs):
        """legs: (road, from, to), each end a point (x, z) projected on the road. Returns the centre line."""
        centre = []
        for road, a, b in legs:
            pts = self.roads[road]
            part = sub_polyline(pts, project(pts, a), project(pts, b))
            if centre:
                # Turn where the two centre lines cross, so the lane has no spike at the junction.
                corner = line_cross(centre[-2], centre[-1], part[0], part[1])
                if corner is not None:
                    centre[-1] = corner
                    part = part[1:]
            for p in part:
                if not centre or dist(p, centre[-1]) > 0.5:
                    centre.append(p)
        return centre


def lane_pose(lane, s):
    """Position and yaw on the lane at arc length s."""
    p = at_arc(lane, s)
    q = at_arc(lane, s + 1.0)
    return {"position": [r1(p[0]), 0, r1(p[1])], "yawDegrees": r1(yaw_of(norm((q[0] - p[0], q[1] - p[1]))))}


def lane_bay(lane, s):
    bay = lane_pose(lane, s)
    bay["size"] = BAY_SIZE
    return bay


def arc_of(lane, where):
    """Arc length of a place given as a point (projected on the lane) or as metres before the end (negative)."""
    length = arc_lengths(lane)[-1]
    return length + where if isinstance(where, (int, float)) else project(lane, where)


# The passengers' bays, the police car's chase and the scenes' clock: the cautious style stops in both bays until
# their scenes end, so their seconds (filling, boarding, the police camera) count on the clock too.
PASSENGER_CLOCK_SECONDS = 22.0
POLICE_BEHIND = 40.0      # metres behind the drop-off bay where the police car waits
POLICE_SHORT_OF_END = 30.0


def passengers(lane, pick_up, drop_off):
    s_pick, s_drop = arc_of(lane, pick_up), arc_of(lane, drop_off)
    s_police = max(0.0, s_drop - POLICE_BEHIND)
    chase = sub_polyline(lane, s_police, arc_lengths(lane)[-1] - POLICE_SHORT_OF_END)
    return {"kind": "passengers", "pickUp": lane_bay(lane, s_pick), "dropOff": lane_bay(lane, s_drop),
            "police": lane_pose(lane, s_police), "policeRoute": [[r1(x), r1(z)] for x, z in chase],
            "policeSpeedKmh": 36}


def level(world, legs, cautious_seconds, objective, stops=(), revive=None, missions=None, passenger_stops=None,
          hint=None, hint_image=None):
    centre = world.route(legs)
    lane = offset_right(centre, LANE)
    length = arc_lengths(lane)[-1]
    first = norm((lane[1][0] - lane[0][0], lane[1][1] - lane[0][1]))
    last = norm((lane[-1][0] - lane[-2][0], lane[-1][1] - lane[-2][1]))
    data = {
        "timeLimit": None,  # set by with_time_limits
        "cautiousSeconds": cautious_seconds,
        "objective": objective,
        "spawn": {"position": [r1(lane[0][0]), 0, r1(lane[0][1])], "yawDegrees": r1(yaw_of(first))},
        "destination": {"position": [r1(lane[-1][0]), 0, r1(lane[-1][1])], "yawDegrees": r1(yaw_of(last)),
                        "size": BAY_SIZE},
    }
    if stops:
        data["stops"] = []
        for stop in stops:
            s = project(lane, offset_near(world, stop, lane))
            p = at_arc(lane, s)
            q = at_arc(lane, s + 1.0)
            data["stops"].append({"position": [r1(p[0]), 0, r1(p[1])],
                                  "yawDegrees": r1(yaw_of(norm((q[0] - p[0], q[1] - p[1])))), "size": BAY_SIZE})
    data["route"] = [[r1(x), r1(z)] for x, z in lane]
    if revive is not None:
        p = revive if revive != "spawn" else lane[0]
        s = project(lane, p)
        a, b = at_arc(lane, s), at_arc(lane, s + 1.0)
        data["revive"] = {"position": [r1(a[0]), 0, r1(a[1])], "yawDegrees": r1(yaw_of(norm((b[0] - a[0], b[1] - a[1]))))}
    missions = list((missions(lane) if callable(missions) else missions) or [])
    first_goal = data["destination"]["position"]
    if passenger_stops is not None:
        entry = passengers(lane, *passenger_stops)
        missions.append(entry)
        first_goal = entry["pickUp"]["position"]
        data["cautiousSeconds"] = cautious_seconds + PASSENGER_CLOCK_SECONDS
    elif stops:
        first_goal = data["stops"][0]["position"]
    # The guidance arrow points at the level's first goal, then (when a mission turns it) at the destination.
    missions.append({"kind": "arrow", "stop": first_goal, "destination": data["destination"]["position"]})
    if hint is not None:
        missions.append({"kind": "typedHint", "text": hint})
    if hint_image is not None:
        missions.append({"kind": "hintImage", "text": hint_image})
    data["missions"] = missions
    return data, length


def heading(lane, s):
    a, b = at_arc(lane, s), at_arc(lane, s + 1.0)
    return norm((b[0] - a[0], b[1] - a[1]))


def straight_at(lane, fraction, span=18.0):
    """Arc length near `fraction` of the lane where it runs straight for `span` metres either way."""
    length = arc_lengths(lane)[-1]
    for k in range(60):
        for sign in (1, -1):
            s = length * fraction + sign * k * 4.0
            if span < s < length - span:
                a, b = heading(lane, s - span), heading(lane, s + span)
                if a[0] * b[0] + a[1] * b[1] > 0.999:
                    return s
    raise ValueError(f"no straight near {fraction}")


def lane_pose(lane, s, side=0.0):
    """A pose on the lane at arc length s, `side` metres to its right (negative: left), facing along it."""
    p, d = at_arc(lane, s), heading(lane, s)
    x, z = p[0] + d[1] * side, p[1] - d[0] * side
    return {"position": [r1(x), 0, r1(z)], "yawDegrees": r1(yaw_of(d))}


# Where the fuel and crash objects go beside the lane: cones and bollards on the kerb line, parked cars and walls
# just past it, so that a driver keeping to the lane passes them all.
KERB_SIDE = {"cone": 3.6, "bollard": 3.9, "parkedCar": 5.0, "wall": 5.6}


def fuel_missions(fuel=None, crashes=(), barriers=(), markers=()):
    """Missions of the fuel, crash, barrier and checkpoint kinds at fractions of the level's lane."""
    def place(lane):
        out = []
        if fuel is not None:
            out.append({"kind": "fuelStation", "pose": lane_pose(lane, straight_at(lane, fuel, 12.0))})
        for fraction, shape in crashes:
            out.append({"kind": "crashObject", "shape": shape,
                        "pose": lane_pose(lane, straight_at(lane, fraction), KERB_SIDE[shape])})
        for fraction, style in barriers:
            s = straight_at(lane, fraction, 26.0)
            pose = lane_pose(lane, s, -LANE)  # across the whole road, centred on its centre line
            out.append({"kind": "barrier", "style": style, "width": 14, "pose": pose})
        for fraction in markers:
            out.append({"kind": "checkpointMarker", "pose": lane_pose(lane, straight_at(lane, fraction, 8.0))})
        return out
    return place


def with_traffic(levels, vehicles, pedestrians, cautious_with_traffic):
    """Sets each level's traffic: vehicles on the lanes and pedestrians on the pavements, level by level.

    Red lights, queues and crossings cost the cautious style time: `cautious_with_traffic` is the clock it used with
    this traffic (measured as the time limits' comment says). The level's cautious time grows to that and 8 % more
    (traffic varies from run to run), where that is more than the time without traffic.
    """
    for (data, _), v, p, used in zip(levels, vehicles, pedestrians, cautious_with_traffic):
        data["traffic"] = {"vehicles": v, "pedestrians": p}
        data["cautiousSeconds"] = max(data["cautiousSeconds"], round(used * 1.08, 1))
    return levels


# ---- road hazards: placed on a level's route (its driving lane), so they meet the vehicle where it drives

PEDESTRIAN_WAIT = 8.0  # seconds a careful driver waits, on average, for one pedestrian on a crossing
ROAD_HALF = 7.0        # half a road's width: pedestrians walk from pavement to pavement


def on_route(data, near, ahead=0.0):
    """The route's point nearest `near` (moved `ahead` metres along it), its direction and the right hand."""
    route = [tuple(p) for p in data["route"]]
    s = project(route, near) + ahead
    p = at_arc(route, s)
    q = at_arc(route, s + 1.0)
    d = norm((q[0] - p[0], q[1] - p[1]))
    return p, d, right_of(d)


def pt(p):
    return [r1(p[0]), r1(p[1])]


def landslide(data, near):
    """Rocks over the lane that come down when the roof reaches the trigger: a driver who keeps going is through
    before they land (about two seconds); the sign shows ahead on the right and goes 80 m on."""
    p, d, r = on_route(data, near)
    return {"kind": "landslide", "trigger": pt(p), "yawDegrees": r1(yaw_of(d)),
            "rocks": pt((p[0] - d[0] * 4, p[1] - d[1] * 4)),
            "warning": pt((p[0] + d[0] * 30 + r[0] * 5, p[1] + d[1] * 30 + r[1] * 5)),
            "clear": pt((p[0] + d[0] * 80, p[1] + d[1] * 80))}


def stone_fall(data, near):
    p, d, _ = on_route(data, near)
    return {"kind": "stoneFall", "trigger": pt(p), "yawDegrees": r1(yaw_of(d)),
            "stones": pt((p[0] - d[0] * 4, p[1] - d[1] * 4))}


def crossing(data, near, animated):
    """A pedestrian crossing the road at `near`, from the right-hand pavement to the left one and back."""
    p, _, r = on_route(data, near)
    centre = (p[0] - r[0] * LANE, p[1] - r[1] * LANE)
    side = ROAD_HALF + 2.5
    entry = {"kind": "pedestrian", "from": pt((centre[0] + r[0] * side, centre[1] + r[1] * side)),
             "to": pt((centre[0] - r[0] * side, centre[1] - r[1] * side))}
    if animated:
        entry["animated"] = True
    return entry


def water(x, z, width, length, yaw=0.0):
    return {"kind": "water", "position": [x, z], "size": [width, length], "yawDegrees": yaw}


def river_z(river, x):
    """Where the river's middle line is at x (it runs west to east)."""
    for (x0, z0), (x1, z1) in zip(river, river[1:]):
        if x0 <= x <= x1:
            return z0 + (z1 - z0) * (x - x0) / (x1 - x0)
    return river[-1][1] if x > river[-1][0] else river[0][1]


def river_beside_bridge(x, river, river_width):
    """The river on both sides of a bridge at x: wading in there fails the level; the deck stays dry. Each volume
    lies on the river's own line (it bends at the bridge), so that it starts at the water and not on the bank."""
    clear = 14.0  # half the deck and its rails, and room for a late turn onto the bridge
    return [water(px, r1(river_z(river, px)), 40, river_width + 2)
            for px in (r1(x - clear - 20), r1(x + clear + 20))]


def add_missions(levels, number, entries, extra_seconds=0.0):
    data, length = levels[number - 1]
    data["missions"] = data.get("missions", []) + entries
    data["cautiousSeconds"] += extra_seconds


def beside_first_stop(data, metres):
    """A pose `metres` to the right of the level's first stop, facing the same way (off the road, on its verge)."""
    stop = data["stops"][0]
    yaw = math.radians(stop["yawDegrees"])
    right = (math.cos(yaw), -math.sin(yaw))
    x, _, z = stop["position"]
    return {"position": [r1(x + right[0] * metres), 0, r1(z + right[1] * metres)], "yawDegrees": stop["yawDegrees"]}


def cargo_loading(levels, index):
    """The loading level: the drums wait on a broken-down truck parked on the verge beside the first stop."""
    data = levels[index][0]
    data["missions"] += [{"kind": "cargoLoading", "truck": beside_first_stop(data, 8.0)},
                         {"kind": "cargo", "load": "drums"}]


def log_load(levels, index, fractions=(0.3, 0.55, 0.8)):
    """The log level: logs on the bed, and hurdles on the verge (right of the lane) where a falling log would land."""
    data = levels[index][0]
    data["missions"].append({"kind": "cargo", "load": "logs"})
    lane = [(x, z) for x, z in data["route"]]
    total = arc_lengths(lane)[-1]
    for f in fractions:
        a, b = at_arc(lane, total * f - 5.0), at_arc(lane, total * f + 5.0)
        d = norm((b[0] - a[0], b[1] - a[1]))
        r = right_of(d)
        mid = ((a[0] + b[0]) / 2 + r[0] * 5.5, (a[1] + b[1]) / 2 + r[1] * 5.5)
        data["missions"].append({"kind": "hurdle",
                                 "pose": {"position": [r1(mid[0]), 0, r1(mid[1])], "yawDegrees": r1(yaw_of(d))},
                                 "size": [1.5, 3.0, 10.0]})


def troops(levels, index, soldiers=6):
    """The boarding level: soldiers wait on the pavement beside the first stop."""
    levels[index][0]["missions"].append({"kind": "troops", "soldiers": soldiers})


TRACTOR_SPAWN_AHEAD = 10.0  # metres from the trailer's coupling eye forward to where the tractor starts


def trailer(levels, index, load):
    """A trailer level: the trailer stands at the start of the route with its coupling eye on the lane, facing along
    it; the tractor starts a little ahead and backs onto it. The arrow shows the coupling first."""
    data = levels[index][0]
    lane = [tuple(p) for p in data["route"]]
    eye = lane_pose(lane, 0.0)
    data["spawn"] = lane_pose(lane, TRACTOR_SPAWN_AHEAD)
    for entry in data["missions"]:
        if entry["kind"] == "arrow":
            entry["stop"] = eye["position"]
    data["missions"].append({"kind": "trailer", "coupling": eye, "load": load})


# The vehicle switch: the car fills the bay (about 3.3 s), its scene starts half a second later and its parking clip
# runs SWITCH_PARK_SECONDS; the clock holds for none of it.
SWITCH_PARK_SECONDS = 3.0
SWITCH_CLOCK_SECONDS = 1.0 / 0.3 + 0.5 + SWITCH_PARK_SECONDS + 2.0
TRUCK_AHEAD = 28.0  # metres from the bay's centre to the waiting truck's, along the lane


def vehicle_switch(levels, index):
    """The switch level: its first stop becomes the switch bay. The car parks on the verge beside it, and the truck
    waits further along the lane, where the second stage starts."""
    data = levels[index][0]
    bay = data.pop("stops")[0]
    lane = [(x, z) for x, z in data["route"]]
    s = project(lane, (bay["position"][0], bay["position"][2]))
    data["missions"].append({"kind": "vehicleSwitch", "bay": bay, "parked": lane_pose(lane, s + 2.0, 5.5),
                             "truck": lane_pose(lane, s + TRUCK_AHEAD)})
    data["cautiousSeconds"] += SWITCH_CLOCK_SECONDS


def with_time_limits(levels):
    """Sets each level's time limit from its cautious time, more forgiving early in the chapter."""
    for i, (data, _) in enumerate(levels):
        factor = FORGIVING + (STRICT - FORGIVING) * i / max(len(levels) - 1, 1)
        data["timeLimit"] = int(math.ceil(data.pop("cautiousSeconds") * factor / 10.0) * 10)
    return levels


def offset_near(world, p, lane):
    # A stop is given on a road's centre line; the bay goes on the lane beside it.
    return p


def r1(v):
    return round(v, 1)


def area(kind, x, z, yaw, w, d):
    return {"kind": kind, "position": [x, 0, z], "yawDegrees": yaw, "size": [w, d]}


def check(name, world, areas, levels, water):
    """Keeps landmarks off the roads and bays out of the junctions."""
    import itertools
    for a in areas:
        cx, cz = a["position"][0], a["position"][2]
        w, d = a["size"]
        yaw = math.radians(a["yawDegrees"])
        for u, v in itertools.product((-0.5, 0, 0.5), repeat=2):
            lx, lz = u * w, v * d
            p = (cx + lx * math.cos(yaw) + lz * math.sin(yaw), cz - lx * math.sin(yaw) + lz * math.cos(yaw))
            for road, pts in world.roads.items():
                s = project(pts, p)
                gap = dist(p, at_arc(pts, s)) - world.widths[road] / 2
                if gap < 4:
                    print(f"{name}: area {a['kind']} is {gap:.1f} m from road {road}")
    for i, (lv, length) in enumerate(levels, 1):
        print(f"{name}: level {i}: {length:.0f} m, limit {lv['timeLimit']} s")


def harbour_city():
    width = 14.0
    roads = {}
    for x in (-200, -100, 0, 100, 200):
        roads[f"avenue {x}"] = ([(x, -200), (x, 200)], 0, width)
    for z in (-200, -100, 0, 100, 200):
        roads[f"street {z}"] = ([(-200, z), (200, z)], 0, width)
    world = World(roads)
    areas = [
        area("depot", -150, -145, 0, 70, 56),
        area("station", 50, 55, 0, 70, 60),
        area("airport", 110, 250, 180, 180, 70),
        area("port", 110, -245, 0, 200, 60),
        area("barracks", -150, 150, 90, 70, 70),
        area("fuel", -50, -33, 0, 50, 38),
        area("park", 50, -50, 0, 60, 60),
    ]
    water = [{"points": [[-420, -310], [420, -310]], "width": 40}]
    A = lambda x: f"avenue {x}"  # noqa: E731
    S = lambda z: f"street {z}"  # noqa: E731

    def grid(*nodes):
        legs = []
        for a, b in zip(nodes, nodes[1:]):
            road = A(a[0]) if a[0] == b[0] else S(a[1])
            legs.append((road, a, b))
        return legs

    levels = [
        level(world, grid((-175, -100), (100, -100), (100, 0), (0, 0), (0, 100), (55, 100)), 79.8,
              "Start the engine, leave the depot and park at the bus station.",
              hint="Follow the arrow over the bus to the station.", hint_image="Start the engine, then follow the arrow"),
        level(world, grid((0, -160), (0, 100), (200, 100), (200, 200), (130, 200)), 77.3,
              "Pick up the passenger and drop her at the airport.", passenger_stops=((0, -60), (200, 150))),
        level(world, grid((-160, 200), (-100, 200), (-100, -100), (100, -100), (100, -200), (160, -200)), 86.8,
              "Load the drums from the broken-down truck and deliver them to the port.", stops=[(-100, 50)],
              revive=(-100, 50)),
        level(world, grid((-175, 0), (100, 0), (100, 200), (-100, 200), (-100, 100), (-160, 100)), 99.0,
              "Rainy rounds: stop at every bus stop on the way.", stops=[(-50, 0), (100, 140), (50, 200)],
              missions=fuel_missions(fuel=0.2, crashes=[(0.12, "cone"), (0.14, "cone"), (0.45, "parkedCar"),
                                                        (0.62, "bollard"), (0.8, "wall")])),
        level(world, grid((-160, 100), (-100, 100), (-100, -200), (60, -200)), 61.6,
              "Pass the port gates and reach the quay.",
              missions=fuel_missions(crashes=[(0.3, "cone"), (0.55, "parkedCar"), (0.85, "wall")],
                                     barriers=[(0.4, "gate"), (0.9, "lever")], markers=[0.2, 0.65])),
        level(world, grid((40, -200), (100, -200), (100, 100), (-100, 100), (-100, 40)), 96.8,
              "Couple the container trailer at the port, then deliver it."),
        level(world, grid((-160, 200), (-100, 200), (-100, 0), (200, 0), (200, -100), (140, -100)), 84.7,
              "Pick up the soldiers at the barracks and drive them to the base.", stops=[(-100, 150)]),
        level(world, grid((200, 160), (200, 100), (0, 100), (0, -100), (-200, -100), (-200, -160)), 87.4,
              "Carry the timber through the narrow streets without losing a log.", revive="spawn"),
        level(world, grid((-175, -200), (0, -200), (0, 0), (-200, 0), (-200, 60)), 77.4,
              "Drive the car to the switch bay, then carry on with the truck.", stops=[(0, -150)]),
        level(world, grid((-175, 200), (200, 200), (200, -200), (-100, -200), (-100, 0), (-40, 0)), 143.7,
              "Rush hour: mind the pedestrians and reach the fuel station in time.",
              missions=fuel_missions(fuel=0.5, crashes=[(0.1, "parkedCar"), (0.3, "cone"), (0.32, "cone"),
                                                        (0.7, "bollard"), (0.9, "wall")])),
    ]
    # Quiet early levels, rush hour on level 10.
    levels = with_traffic(levels, [4, 6, 6, 8, 10, 8, 8, 8, 10, 30], [4, 6, 4, 6, 6, 8, 4, 8, 6, 20],
                          [111.6, 122.0, 99.5, 122.9, 62.9, 110.5, 117.1, 128.2, 116.4, 220.2])
    rush = levels[9][0]
    people = [crossing(rush, (-85, 200), False), crossing(rush, (115, 200), True), crossing(rush, (200, 85), False),
              crossing(rush, (15, -200), True), crossing(rush, (-100, -85), False)]
    add_missions(levels, 10, people, PEDESTRIAN_WAIT * len(people))
    cargo_loading(levels, 2)
    troops(levels, 6)
    log_load(levels, 7)
    trailer(levels, 5, "container")
    vehicle_switch(levels, 8)
    levels = with_time_limits(levels)
    check("chapter 0", world, areas, levels, water)
    # Traffic lights at the five main junctions of the middle of town.
    signals = [[0, 0], [-100, 0], [100, 0], [0, 100], [0, -100]]
    environment = {"name": "Harbour City", "theme": "city", "size": [600, 600], "seed": 7,
                   "roads": [{"points": [[r1(x), r1(z)] for x, z in pts], "width": world.widths[n]}
                             for n, pts in world.roads.items()],
                   "water": water, "areas": areas, "signals": signals}
    return {"chapter": 0, "environment": environment, "levels": [lv for lv, _ in levels]}


def mountain_pass():
    roads = {
        "valley": ([(-420, -330), (-200, -345), (0, -330), (200, -315), (420, -330)], 60, 14.0),
        "pass": ([(0, -330), (0, -230), (60, -170), (60, -90), (0, -40), (0, 60), (0, 100), (90, 150), (-60, 205),
                  (90, 260), (-60, 315), (0, 360), (0, 395)], 24, 13.0),
        "river road": ([(-420, 60), (-200, 75), (0, 60), (200, 50), (420, 65)], 60, 14.0),
        "east bridge": ([(250, -318), (250, -150), (250, 53)], 0, 13.0),
        "west bridge": ([(-300, -342), (-300, -150), (-300, 70)], 0, 13.0),
        "quarry road": ([(200, 50), (230, 140), (320, 200), (345, 205)], 30, 12.0),
        "camp road": ([(-200, 75), (-230, 170), (-290, 245), (-300, 265)], 30, 12.0),
    }
    world = World(roads)
    areas = [
        area("village", -250, -392, 0, 120, 50),
        area("trailhead", -130, -298, 180, 40, 26),
        area("lodge", 50, 400, -90, 60, 50),
        area("quarry", 395, 205, -90, 80, 70),
        area("camp", -300, 310, 180, 90, 70),
        area("fuel", 110, 330, -90, 34, 30),
        area("park", 330, -250, 0, 80, 60),
    ]
    water = [{"points": [[-460, 10], [-300, -5], [-150, 0], [0, 5], [150, 15], [250, 20], [460, 0]], "width": 30}]
    valley, pas, river = world.roads["valley"], world.roads["pass"], world.roads["river road"]
    top = at_arc(pas, arc_lengths(pas)[-1] - 22)
    levels = [
        level(world, [("valley", (400, -330), (-180, -345))], 58.1,
              "Drive down the valley and stop at the village.", hint="Stay on the valley road down to the village."),
        level(world, [("valley", (-380, -335), (0, -330)), ("pass", (0, -330), top)], 154.1,
              "Pick up the hikers at the trailhead and drop them at the lodge.",
              passenger_stops=((-130, -338), -150.0)),
        level(world, [("river road", (-380, 62), (0, 60)), ("pass", (0, 60), (0, -330)),
                      ("valley", (0, -330), (250, -318)), ("east bridge", (250, -318), (250, -200))], 133.3,
              "The tanker is stranded: take over its drums and bring them down safely.", stops=[(-140, 70)],
              revive=(-140, 70)),
        level(world, [("valley", (-380, -335), (-300, -342)), ("west bridge", (-300, -342), (-300, 70)),
                      ("river road", (-300, 70), (120, 55))], 97.1,
              "Drive through the slide zone before the rocks come down.",
              missions=fuel_missions(crashes=[(0.3, "cone"), (0.6, "wall"), (0.85, "bollard")])),
        level(world, [("pass", (0, -300), (0, 100)), ("pass", (0, 100), top)], 108.4,
              "Falling stones on the pass: refuel at the top and reach the lodge.", stops=[(70, 300)],
              missions=fuel_missions(fuel=0.1, crashes=[(0.35, "wall"), (0.5, "cone"), (0.7, "bollard")])),
        level(world, [("river road", (400, 64), (250, 53)), ("east bridge", (250, 53), (250, -318)),
                      ("valley", (250, -318), (-300, -342)), ("west bridge", (-300, -342), (-300, 70)),
                      # Re-measured: the cautious style, played after the chapter's earlier levels, takes up to
                      # 246 s here (the junction onto the east bridge can hold it up for a minute).
                      ("river road", (-300, 70), (-230, 72))], 215.0,
              "Keep to the bridges: the river fails the level.",
              missions=fuel_missions(barriers=[(0.1, "lever"), (0.55, "gate")], markers=[0.3, 0.8])),
        level(world, [("river road", (120, 55), (-200, 75)), ("camp road", (-200, 75), (-295, 255))], 55.6,
              "Board the troops at the camp gate.", stops=[(-222, 150)]),
        level(world, [("pass", (0, 380), (0, -330)), ("valley", (0, -330), (170, -317))], 132.6,
              "Take the loaded log truck down the serpentines.", revive="spawn"),
        level(world, [("quarry road", (300, 187), (200, 50)), ("river road", (200, 50), (-200, 75)),
                      ("camp road", (-200, 75), (-295, 255))], 85.6,
              "Hitch the supply trailer and deliver it to the camp."),
        level(world, [("valley", (-400, -332), (250, -318)), ("east bridge", (250, -318), (250, 53)),
                      ("river road", (250, 53), (-300, 70)), ("west bridge", (-300, 70), (-300, -342)),
                      ("valley", (-300, -342), (-120, -340))], 221.1,
              "The long haul: every hazard of the pass on one route.",
              missions=fuel_missions(fuel=0.45, crashes=[(0.2, "cone"), (0.4, "parkedCar"), (0.65, "wall"),
                                                         (0.85, "bollard")])),
    ]
    levels = with_traffic(levels, [3, 4, 4, 5, 5, 6, 6, 6, 8, 10], [0] * 10,
                          [58.1, 183.2, 133.3, 98.2, 108.3, 183.9, 55.6, 132.6, 107.7, 247.8])
    # Level 4: the slide zone on the west bridge road; level 5: stones on the first straight of the pass; level 6:
    # the river beside both bridges; level 10: all of them on one route.
    add_missions(levels, 4, [landslide(levels[3][0], (-300, -160))])
    add_missions(levels, 5, [stone_fall(levels[4][0], (0, -265))])
    bridges = river_beside_bridge(250, water[0]["points"], 30) + river_beside_bridge(-300, water[0]["points"], 30)
    add_missions(levels, 6, bridges)
    haul = levels[9][0]
    people = [crossing(haul, (-60, -332), False), crossing(haul, (130, -322), True)]
    add_missions(levels, 10, [landslide(haul, (250, -200)), stone_fall(haul, (100, 55))] + bridges + people,
                 PEDESTRIAN_WAIT * len(people))
    cargo_loading(levels, 2)
    troops(levels, 6)
    log_load(levels, 7)
    trailer(levels, 8, "supplies")
    levels = with_time_limits(levels)
    check("chapter 1", world, areas, levels, water)
    # Lights at both bridges (traffic waits off the deck) and at the camp gate.
    signals = [[250, 20], [-300, -5], [-285, 235]]
    environment = {"name": "Mountain Pass", "theme": "mountain", "size": [900, 900], "seed": 11,
                   "roads": [{"points": [[r1(x), r1(z)] for x, z in pts], "width": world.widths[n]}
                             for n, pts in world.roads.items()],
                   "water": water, "areas": areas, "signals": signals}
    return {"chapter": 1, "environment": environment, "levels": [lv for lv, _ in levels]}


def write(name, data):
    import re
    text = json.dumps(data, indent=1, separators=(",", ": "))
    # Lists of numbers (points, positions, sizes) on one line each, and lists of points on as few lines as fit.
    text = re.sub(r"\[\s*(-?[\d.]+(?:,\s*-?[\d.]+)*)\s*\]", lambda m: "[" + ", ".join(m.group(1).split()).replace(",,", ",") + "]", text)
    text = re.sub(r"\[\s*((?:\[[^\[\]]*\],?\s*)+)\]", lambda m: "[" + " ".join(m.group(1).split()) + "]", text)
    with open(name, "w") as out:
        out.write(text + "\n")


if __name__ == "__main__":
    write("chapter0.json", harbour_city())
    write("chapter1.json", mountain_pass())
